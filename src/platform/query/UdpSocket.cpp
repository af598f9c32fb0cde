#include "platform/query/UdpSocket.h"

#include <array>
#include <charconv>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in ToSocketAddress(const FcEndpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

FcEndpoint ToEndpoint(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

std::optional<uint16_t> ParsePort(std::string_view text) {
    uint16_t port = 0;
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, port);
    return result.ec == std::errc() && result.ptr == end ? std::optional(port) : std::nullopt;
}

std::optional<FcEndpoint> LookUp(std::string_view text, uint16_t default_port, int flags) {
    const size_t colon = text.find(':');
    const std::optional<uint16_t> port = colon == text.npos ? default_port : ParsePort(text.substr(colon + 1));
    const std::string host(text.substr(0, colon));

    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_DGRAM;
    wanted.ai_flags = flags;
    addrinfo* found = nullptr;
    if (!port || host.empty() || getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0)
        return std::nullopt;
    const uint32_t address = ToEndpoint(*reinterpret_cast<const sockaddr_in*>(found->ai_addr)).address;
    freeaddrinfo(found);
    return FcEndpoint{address, *port};
}

}  // namespace

std::optional<FcEndpoint> FcEndpoint::Parse(std::string_view text, uint16_t default_port) {
    return LookUp(text, default_port, AI_NUMERICHOST);
}

std::optional<FcEndpoint> FcEndpoint::Resolve(std::string_view text, uint16_t default_port) {
    return LookUp(text, default_port, 0);
}

std::string FcEndpoint::AddressText() const {
    const in_addr binary{htonl(address)};
    std::array<char, INET_ADDRSTRLEN> text{};
    return inet_ntop(AF_INET, &binary, text.data(), text.size());
}

std::string FcEndpoint::Text() const {
    return AddressText() + ':' + std::to_string(port);
}

bool FcUdpSocket::Open(const FcEndpoint& local) {
    Close();
    m_descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    const sockaddr_in address = ToSocketAddress(local);
    if (!IsOpen() || setsockopt(m_descriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        bind(m_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Close();
    return IsOpen();
}

void FcUdpSocket::Close() {
    if (IsOpen())
        close(m_descriptor);
    m_descriptor = -1;
}

uint16_t FcUdpSocket::Port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    return getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&address), &size) == 0 ? ToEndpoint(address).port : 0;
}

bool FcUdpSocket::Send(const FcEndpoint& receiver, std::string_view text) {
    const sockaddr_in address = ToSocketAddress(receiver);
    return sendto(m_descriptor, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                  sizeof address) >= 0;
}

std::optional<FcUdpSocket::sDatagram> FcUdpSocket::Receive() {
    std::array<char, kMaxDatagramSize> buffer{};
    sockaddr_in address{};
    socklen_t address_size = sizeof address;
    const ssize_t size = recvfrom(m_descriptor, buffer.data(), buffer.size(), MSG_TRUNC,
                                  reinterpret_cast<sockaddr*>(&address), &address_size);
    if (size < 0)
        return std::nullopt;
    return sDatagram{ToEndpoint(address), std::string(buffer.data(), size <= kMaxDatagramSize ? size : 0)};
}

#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// An IPv4 address and a port, both in the machine's own byte order.
struct FcEndpoint {
    static constexpr uint32_t kAnyAddress = 0;
    static constexpr uint32_t kLoopbackAddress = 0x7F000001;

    /// Reads "a.b.c.d" or "a.b.c.d:port", and never looks a name up.
    static std::optional<FcEndpoint> Parse(std::string_view text, uint16_t default_port);
    /// Also takes a host name, for which it may block.
    static std::optional<FcEndpoint> Resolve(std::string_view text, uint16_t default_port);

    /// The dotted address, without the port.
    std::string AddressText() const;
    /// "a.b.c.d:port".
    std::string Text() const;

    auto operator<=>(const FcEndpoint&) const = default;

    uint32_t address = kAnyAddress;
    uint16_t port = 0;
};

/// A datagram socket that never blocks, and may send to a broadcast address.
class FcUdpSocket {
public:
    /// A longer datagram arrives empty.
    static constexpr uint32_t kMaxDatagramSize = 4096;
    /// How many datagrams are worth taking in one frame. Beyond that, a flood would hold up the game.
    static constexpr uint32_t kMaxDatagramsPerFrame = 256;

    struct sDatagram {
        FcEndpoint sender;
        std::string text;
    };

    FcUdpSocket() = default;
    ~FcUdpSocket() { Close(); }
    FcUdpSocket(const FcUdpSocket&) = delete;
    FcUdpSocket& operator=(const FcUdpSocket&) = delete;

    /// False when the port is taken. With port 0 the system chooses one.
    bool Open(const FcEndpoint& local = {});
    void Close();
    bool IsOpen() const { return m_descriptor >= 0; }
    /// 0 while closed.
    uint16_t Port() const;

    bool Send(const FcEndpoint& receiver, std::string_view text);
    /// Nothing when no datagram waits.
    std::optional<sDatagram> Receive();

private:
    int m_descriptor = -1;
};

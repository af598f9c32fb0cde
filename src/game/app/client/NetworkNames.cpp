/*
 * Tests names by their characters alone and opens nothing. The request checks for sounds and
 * templates both add a type test to the ".." test, and the player name functions share one prefix
 * test.
 */
#include "game/app/client/NetworkNames.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/resources/manager/ResourceManager.h"

namespace {

bool IsNameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view View(const FcString& text) {
    return {text.CString(), text.Length()};
}

}  // namespace

bool icNetworkNames::IsPackageName(const FcString& name) {
    const std::string_view text = View(name);
    // The empty test is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsNameCharacter(c); });
}

bool icNetworkNames::IsSafeRequest(const FcString& request) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a".
    return View(request).find("..") == std::string_view::npos;
}

bool icNetworkNames::IsSoundRequest(const FcString& request) {
    return View(request).starts_with(kSoundRequestType) && IsSafeRequest(request);
}

bool icNetworkNames::IsTemplateRequest(const FcString& request) {
    // The resource manager reads the type without regard to case, and gives it in lower case.
    return FcResourceManager::Type(request) == FcString(kTemplateType) && IsSafeRequest(request);
}

bool icNetworkNames::IsPlayerShipName(const FcString& name) {
    const std::string_view text = View(name);
    // The length must exceed the prefix: "MP_NAME_" alone, 8 characters, is no player's name,
    // while "MP_NAME_A" gives "A".
    return text.size() > std::strlen(kPlayerNamePrefix) && text.starts_with(kPlayerNamePrefix);
}

FcString icNetworkNames::PlayerName(const FcString& ship_name) {
    if (!IsPlayerShipName(ship_name))
        return {};
    return FcString(View(ship_name).substr(std::strlen(kPlayerNamePrefix)));
}

FcString icNetworkNames::ShownName(const FcString& name) {
    return IsPlayerShipName(name) ? PlayerName(name) : name;
}

#pragma once

#include <string>
#include <string_view>

/// Proves to the master server that the game's secret key is known, without sending it. The response is the
/// SipHash-2-4 of the challenge as 16 hexadecimal digits. The hash's key is the secret, padded with zeros to 16 bytes
/// or folded onto them by exclusive or.
std::string FAnswerChallenge(std::string_view secret_key, std::string_view challenge);

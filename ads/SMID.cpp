/*
 * Turns a configured ad unit id into the one to request with. DX tests the text's shape: plain
 * text passes through unchanged, while Base64-shaped text goes by D and Dr to Decode, which
 * decrypts it with the pass phrase held by the IOD. Failures travel back as nullopt, and Dr adds
 * the log line.
 */
#include "ads/SMID.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "platform/crypto/PassPhraseCipher.h"

SMID::IOD::IOD() : asfdefephrsaaw(engine::BuildPassPhrase()) {}

SMID::IOD::IOD(std::string passPhrase) : asfdefephrsaaw(std::move(passPhrase)) {}

bool SMID::IOD::IsBase64(const std::string& base64String) const {
  if (base64String.empty()) return false;
  if (base64String.size() % 4 != 0) return false;
  // Checked before decoding, so that text with blanks or line breaks counts as a plain id.
  // "default" already fails the length test with its 7 characters.
  if (base64String.find_first_of(" \t\r\n") != std::string::npos) return false;
  return engine::Base64Decode(base64String).has_value();
}

std::optional<std::string> SMID::IOD::D(const std::string& s) const { return Dr(s); }

SMID::IOD::Decoded SMID::IOD::Decode(const std::string& s) const {
  const auto bytes = engine::Base64Decode(s);
  if (!bytes) return {std::nullopt, "not Base64"};
  auto result = engine::DecryptWithPassPhrase(*bytes, asfdefephrsaaw);
  if (!result.text) return {std::nullopt, std::string(engine::DescribePassPhraseCipherError(result.error))};
  return {std::move(result.text), {}};
}

std::optional<std::string> SMID::IOD::Dr(const std::string& st) const {
  Decoded decoded = Decode(st);
  if (!decoded.id)
    engine::Debug::LogWarning("ads: the ad unit id \"" + st + "\" looks encoded but does not decode (" +
                              decoded.why + "); nothing is requested with it");
  return std::move(decoded.id);
}

std::optional<std::string> SMID::DX(const std::string& strs) const {
  const IOD decoder = i();
  if (decoder.IsBase64(strs)) return decoder.D(strs);
  return strs;
}

SMID::IOD SMID::i() const { return IOD(); }

#pragma once
#include <optional>
#include <string>

// Decryption of the house-ad feed's encrypted texts (the feed address and the store ids)
// with the build's pass phrase.
class NewCrypt {
 public:
  // The plaintext, or nullopt when the text does not decrypt (logged): the caller then
  // has no address or store id, rather than one made of an error message.
  static std::optional<std::string> Decrypt(const std::string& data);

  // Undoes the character substitution: every "?-#-?" becomes "K", then every "*_*" goes.
  static std::string RemoveSubstitution(const std::string& data);

 private:
  static const std::string& myepcode();
};

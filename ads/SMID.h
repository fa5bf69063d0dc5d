#pragma once
#include <optional>
#include <string>

// Decoder of ad unit ids. An id with the shape of Base64 is an encoded one and is
// decrypted with the build's pass phrase; any other text is the id itself.
class SMID {
 public:
  class IOD {
   public:
    // Decodes with the build's pass phrase.
    IOD();
    explicit IOD(std::string passPhrase);

    bool IsBase64(const std::string& base64String) const;
    // The decoded id, or nullopt when the text does not decode (logged).
    std::optional<std::string> D(const std::string& s) const;

    // The same decoding without the log line: the id, or why there is none.
    struct Decoded {
      std::optional<std::string> id;
      std::string why;
    };
    Decoded Decode(const std::string& s) const;

   private:
    std::optional<std::string> Dr(const std::string& st) const;

    std::string asfdefephrsaaw;
  };

  // The id to request with: `strs` itself when it is not Base64-shaped, else the decoded
  // id. nullopt when an encoded id does not decode; the unit then requests nothing.
  std::optional<std::string> DX(const std::string& strs) const;

 private:
  IOD i() const;
};

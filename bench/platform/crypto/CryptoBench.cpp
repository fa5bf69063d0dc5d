// DX of an encoded ad unit id next to the PBKDF2 it is made of, and Rijndael-256-CBC
// decryption of a megabyte (an id or an address is a few dozen bytes: PBKDF2 is the cost).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "ads/SMID.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "platform/crypto/Rijndael256Cbc.h"
#include "tools/IdEncoding.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

void BM_DxOfEncodedId(benchmark::State& state) {
  // The id is encoded once, outside the loop, so only DX is timed.
  const std::string encoded =
      *feedtool::EncodeId("ca-app-pub-3940256099942544/1033173712", engine::BuildPassPhrase());
  const SMID smid;
  for (auto _ : state) benchmark::DoNotOptimize(smid.DX(encoded));
}
BENCHMARK(BM_DxOfEncodedId);

// The key derivation by itself, with a 32-byte salt and 1000 rounds. SHA-1 gives 20 bytes a block,
// so the 32-byte key takes two PBKDF2 blocks, 2 x 1000 HMAC rounds.
void BM_OpenSslPbkdf2Alone(benchmark::State& state) {
  const std::string phrase = engine::BuildPassPhrase();
  std::vector<unsigned char> salt(32, 7), key(32);
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC(phrase.data(), static_cast<int>(phrase.size()), salt.data(), 32, 1000, EVP_sha1(), 32,
                      key.data());
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(BM_OpenSslPbkdf2Alone);

std::vector<std::uint8_t> Buffer() {
  std::vector<std::uint8_t> data(kMiB);
  // A fixed pattern modulo 256, the same on every run: 7, 138, then 269 - 256 = 13. As 131 is odd,
  // each value turns up once in every 256 bytes.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return data;
}

void BM_Rijndael256CbcDecrypt1MiB(benchmark::State& state) {
  engine::Rijndael256::Key key{};
  engine::Rijndael256::Block iv{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 3);
  // 1 MiB of ciphertext: 1 MiB minus one byte of plaintext pads to exactly 1 MiB.
  const auto plain = Buffer();
  const auto cipher = engine::Rijndael256CbcEncrypt(key, iv, std::span(plain).first(kMiB - 1));
  for (auto _ : state) benchmark::DoNotOptimize(engine::Rijndael256CbcDecrypt(key, iv, cipher));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cipher.size()));
}
BENCHMARK(BM_Rijndael256CbcDecrypt1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// DX of an encoded ad unit id next to the PBKDF2 it is made of, and Rijndael-256-CBC
// decryption next to OpenSSL's AES-256-CBC. Run the AES comparison with hardware AES
// off: OPENSSL_ia32cap="~0x200000200000000" build/bin/crypto_bench
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "ads/SMID.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "platform/crypto/Rijndael256Cbc.h"
#include "platform/crypto/Rijndael256CbcInternal.h"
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

// Each decryption path on its own (the one above takes the fastest the CPU has).
void BM_Rijndael256CbcDecrypt1MiBOnPath(benchmark::State& state) {
  const auto path = static_cast<engine::rijndael_internal::CbcDecryptPath>(state.range(0));
  // Running a path whose instructions the CPU lacks would end the whole process, so such a path is
  // reported as skipped and the others still run.
  if (!engine::rijndael_internal::PathAvailable(path)) {
    state.SkipWithError("path not available on this CPU");
    return;
  }
  engine::Rijndael256::Key key{};
  engine::Rijndael256::Block iv{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 3);
  const auto plain = Buffer();
  const auto cipher = engine::Rijndael256CbcEncrypt(key, iv, std::span(plain).first(kMiB - 1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::rijndael_internal::Rijndael256CbcDecryptWith(path, key, iv, cipher));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cipher.size()));
}
// One run per path, shown as path:N, where N is the enumerator's numeric value.
BENCHMARK(BM_Rijndael256CbcDecrypt1MiBOnPath)
    ->ArgName("path")
    ->Arg(static_cast<int>(engine::rijndael_internal::CbcDecryptPath::kPortable))
    ->Arg(static_cast<int>(engine::rijndael_internal::CbcDecryptPath::kSsse3))
    ->Arg(static_cast<int>(engine::rijndael_internal::CbcDecryptPath::kAvx2))
    ->Unit(benchmark::kMillisecond);

void BM_OpenSslAes256CbcDecrypt1MiB(benchmark::State& state) {
  unsigned char key[32] = {};
  unsigned char iv[16] = {};
  const auto cipher = Buffer();  // decrypting without padding: any whole blocks will do
  // EVP_DecryptUpdate may need up to one block more than its input; the 32 spare bytes cover AES's
  // 16-byte block.
  std::vector<unsigned char> out(kMiB + 32);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int length = 0;
    // Starting afresh in each iteration sets the chaining back to iv, so every pass does the same
    // work; the key setup this adds is tiny beside 1 MiB of data.
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv);
    // The buffer does not end in real padding: its last byte is 132, more than a 16-byte block can
    // hold as a pad count. With padding left on, the final call would fail and the last block
    // would be held back.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_DecryptUpdate(context, out.data(), &length, cipher.data(), static_cast<int>(cipher.size()));
    EVP_DecryptFinal_ex(context, out.data() + length, &length);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(context);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cipher.size()));
}
BENCHMARK(BM_OpenSslAes256CbcDecrypt1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

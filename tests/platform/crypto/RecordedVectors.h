#pragma once

// Rijndael, 256-bit block and key: key 00 01 .. 1f, plaintext 00 11 .. ff twice,
// encrypted by libmcrypt's "rijndael-256".
#define RECORDED_RIJNDAEL256_VECTOR "86632a22a5f7f50f4f254acd6ea413dc1dbffa33cf7f0aa7f1a0c605464ab0bd"

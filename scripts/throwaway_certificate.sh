#!/usr/bin/env bash
# A self-signed code-signing certificate and its key for test builds, never for shipping:
#   scripts/throwaway_certificate.sh DIR   writes DIR/cert.pem and DIR/key.pem.
# DIR belongs in a build directory (git ignores them); the key has no passphrase.
set -euo pipefail
dir=$1
mkdir -p "$dir"
(umask 077 && openssl req -x509 -newkey rsa:3072 -nodes -sha256 -days 30 \
  -subj "/O=zarnu/CN=zarnu Testsignatur (Wegwerfzertifikat)" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$dir/key.pem" -out "$dir/cert.pem") </dev/null 2>"$dir/openssl.log" || {
  cat "$dir/openssl.log" >&2
  exit 1
}
rm "$dir/openssl.log"
echo "throwaway certificate: $dir/cert.pem"

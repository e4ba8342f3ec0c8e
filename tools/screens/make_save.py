#!/usr/bin/python3
"""Writes a save file the game reads, from JSON text, for screen captures and
hand testing: the same sealing as the game's encrypted store (AES-256-GCM
under the SHA-256 digest of the pass phrase, "TPE1", a 12-byte nonce, the
text and a 16-byte tag; the magic is authenticated too).

Usage: make_save.py USER_DIR JSON [--passphrase P]
The pass phrase defaults to the build's default (TUMBLEPAW_SAVE_PASSPHRASE).
"""
import argparse
import hashlib
import json
import os
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

MAGIC = b"TPE1"
DEFAULT_PASSPHRASE = "sunny_cats_jump_higher"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("user_dir")
    parser.add_argument("json_text")
    parser.add_argument("--passphrase", default=DEFAULT_PASSPHRASE)
    args = parser.parse_args()
    values = json.loads(args.json_text)
    if not isinstance(values, dict):
        sys.exit("make_save.py: the save must be a JSON object")
    values.setdefault("vcs_timestamp", 1)
    key = hashlib.sha256(args.passphrase.encode()).digest()
    nonce = os.urandom(12)
    sealed = AESGCM(key).encrypt(nonce, json.dumps(values).encode(), MAGIC)
    os.makedirs(args.user_dir, exist_ok=True)
    path = os.path.join(args.user_dir, "tumblepaw_data.save")
    with open(path, "wb") as out:
        out.write(MAGIC + nonce + sealed)
    os.chmod(path, 0o600)


if __name__ == "__main__":
    main()

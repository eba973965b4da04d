#!/usr/bin/env python3
"""An independent reader and writer of Pelorin's encrypted file formats.

Built only on python3-cryptography, it checks the C++ storage code from outside: it opens files
that code wrote and writes files for that code to open, so mistakes in offsets, associated data
or key derivation show even where the C++ code would agree with itself.

  oracle.py open-box KEY FILE                      prints the SHA-256 of the plain text
  oracle.py write-box KEY FILE PLAIN               seals the bytes of PLAIN into FILE
  oracle.py open-container KEY FILE                prints the SHA-256 of each plain section
  oracle.py write-container KEY FILE DESCRIPTION ORIGINAL CANDIDATE
  oracle.py open-backup PASSPHRASE FILE            prints the SHA-256 of the archive
  oracle.py write-backup PASSPHRASE FILE ARCHIVE   seals the bytes of ARCHIVE into FILE

KEY is the 256-bit key in hexadecimal. Any failure exits with status 1.
"""

import hashlib
import os
import struct
import sys

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

BOX_MAGIC = b"PELORINVELLUM1\n"
CONTAINER_MAGIC = b"PELORINVELLUM2\n"
BACKUP_MAGIC = b"PLRPBACKUP1\n"
BACKUP_ROUNDS = 600000
NONCE_SIZE = 12


def seal(key, plain, associated):
    nonce = os.urandom(NONCE_SIZE)
    return nonce + AESGCM(key).encrypt(nonce, plain, associated)


def unseal(key, box, associated):
    return AESGCM(key).decrypt(box[:NONCE_SIZE], box[NONCE_SIZE:], associated)


def open_box(key, data):
    if data[:15] != BOX_MAGIC:
        raise ValueError("not a sealed box")
    return unseal(key, data[15:], BOX_MAGIC)


def write_box(key, plain):
    return BOX_MAGIC + seal(key, plain, BOX_MAGIC)


def section_associated_data(file_nonce, index):
    return CONTAINER_MAGIC + file_nonce + bytes([index])


def open_container(key, data):
    if data[:15] != CONTAINER_MAGIC:
        raise ValueError("not a version-2 container")
    file_nonce = data[15:31]
    offset = 31
    plains = []
    for index in range(3):
        (length,) = struct.unpack(">Q", data[offset:offset + 8])
        box = data[offset + 8:offset + 8 + length]
        if len(box) != length:
            raise ValueError("section cut short")
        plains.append(unseal(key, box, section_associated_data(file_nonce, index)))
        offset += 8 + length
    return plains


def write_container(key, plains):
    file_nonce = os.urandom(16)
    data = CONTAINER_MAGIC + file_nonce
    for index, plain in enumerate(plains):
        box = seal(key, plain, section_associated_data(file_nonce, index))
        data += struct.pack(">Q", len(box)) + box
    return data


def backup_key(passphrase, salt):
    kdf = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=BACKUP_ROUNDS)
    return kdf.derive(passphrase.encode("utf-8"))


def open_backup(passphrase, data):
    if data[:12] != BACKUP_MAGIC:
        raise ValueError("not a portable backup")
    salt = data[12:44]
    return unseal(backup_key(passphrase, salt), data[44:], data[:44])


def write_backup(passphrase, archive):
    salt = os.urandom(32)
    return BACKUP_MAGIC + salt + seal(backup_key(passphrase, salt), archive, BACKUP_MAGIC + salt)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    with open(path, "xb") as file:
        file.write(data)


def main(arguments):
    command, secret, path = arguments[0], arguments[1], arguments[2]
    if command == "open-backup":
        print(hashlib.sha256(open_backup(secret, read(path))).hexdigest())
        return
    if command == "write-backup":
        write(path, write_backup(secret, read(arguments[3])))
        return
    key = bytes.fromhex(secret)
    if command == "open-box":
        print(hashlib.sha256(open_box(key, read(path))).hexdigest())
    elif command == "write-box":
        write(path, write_box(key, read(arguments[3])))
    elif command == "open-container":
        for plain in open_container(key, read(path)):
            print(hashlib.sha256(plain).hexdigest())
    elif command == "write-container":
        write(path, write_container(key, [read(name) for name in arguments[3:6]]))
    else:
        raise ValueError("unknown command " + command)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except Exception as error:  # every failure is one line and status 1
        print("oracle:", type(error).__name__, error, file=sys.stderr)
        sys.exit(1)

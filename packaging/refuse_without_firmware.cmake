# CPack runs this before it packs a build without firmware: such a package could never update a
# watch, so there is none.
message(FATAL_ERROR
        "No package without firmware: it could never update a watch. Give the firmware to embed: "
        "make package FIRMWARE_BIN=path/to/firmware.bin FIRMWARE_NAME=KV526")

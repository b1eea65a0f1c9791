#pragma once
// The encodings a profile file may use on disk. The profile code works on 8-bit text; a file in
// UTF-16 with a byte order mark (as the Windows profile functions read and write it) is turned into
// UTF-8 for reading and back into UTF-16 when it is written, so that every untouched line keeps its
// bytes.
#include <optional>
#include <string>
#include <string_view>

namespace profile {

enum class FileEncoding { Bytes, Utf16LE, Utf16BE };

struct DecodedText {
  FileEncoding encoding = FileEncoding::Bytes;
  std::string text;  // without the UTF-16 byte order mark; Bytes: the file unchanged
};

// The text of a file's bytes: a file that starts with the UTF-16 byte order mark FF FE (little
// endian) or FE FF (big endian) is decoded into UTF-8, its unpaired surrogates kept as the three
// bytes of their code point so that encoding gives back the same bytes; any other file is taken
// as it is. Nullopt for a UTF-16 file of an odd number of bytes, which cannot be decoded whole.
std::optional<DecodedText> DecodeFileText(std::string_view bytes);

// The bytes of the file for `text` in `encoding` (with the byte order mark for UTF-16). Bytes of
// `text` that are no UTF-8 become U+FFFD in UTF-16.
std::string EncodeFileText(FileEncoding encoding, std::string_view text);

}  // namespace profile

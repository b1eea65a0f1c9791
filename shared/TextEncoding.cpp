/*
 * Converts between a profile file's bytes and the 8-bit text the profile code works on.
 * DecodeFileText checks the byte order mark, joins surrogate pairs and writes UTF-8 through
 * AppendUtf8. EncodeFileText walks the UTF-8 with NextCodePoint, splits code points above U+FFFF
 * into surrogate pairs and writes each 16-bit unit in the file's byte order through AppendUnit.
 * Unpaired surrogates pass both ways as three-byte sequences, so an untouched file encodes back to
 * its own bytes.
 */
#include "TextEncoding.h"

#include <cstdint>

namespace profile {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// The last branch writes four bytes, e.g. U+1F600 gives F0 9F 98 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Little endian puts the low byte first, so 0xFEFF becomes FF FE, the mark DecodeFileText checks
// for.
void AppendUnit(std::string& out, FileEncoding encoding, std::uint16_t unit) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  if (encoding == FileEncoding::Utf16LE) {
    out += low;
    out += high;
  } else {
    out += high;
    out += low;
  }
}

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// The code point that starts at text[i] and its length; a byte that starts no well-formed sequence
// is one U+FFFD. Three-byte forms of surrogates are accepted: decoding writes unpaired ones so.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return Replacement;
  }
  // The last continuation byte would lie at i + extra; a sequence cut off by the end of the text
  // gives one U+FFFD and resumes at the next byte.
  if (i + extra >= text.size()) {
    ++i;
    return Replacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return Replacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 decodes to 0, below the 0x800 minimum) and F4 sequences past
  // U+10FFFF.
  if (cp < minimum || cp > 0x10FFFF) {
    ++i;
    return Replacement;
  }
  i += 1 + extra;
  return cp;
}

}  // namespace

std::optional<DecodedText> DecodeFileText(std::string_view bytes) {
  DecodedText decoded;
  const bool little = bytes.starts_with("\xFF\xFE");
  const bool big = bytes.starts_with("\xFE\xFF");
  if (!little && !big) {
    decoded.text.assign(bytes);
    return decoded;
  }
  if (bytes.size() % 2 != 0) return std::nullopt;
  decoded.encoding = little ? FileEncoding::Utf16LE : FileEncoding::Utf16BE;
  const std::size_t units = bytes.size() / 2;
  const auto unit = [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * k]);
    const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
    return little ? (char32_t(b) << 8 | a) : (char32_t(a) << 8 | b);
  };
  decoded.text.reserve(units);
  // Unit 0 is the byte order mark and is dropped. A high surrogate followed by a low one is
  // joined, e.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; any other surrogate is
  // written alone.
  for (std::size_t k = 1; k < units; ++k) {
    char32_t cp = unit(k);
    if (IsHighSurrogate(cp) && k + 1 < units && IsLowSurrogate(unit(k + 1))) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
      ++k;
    }
    AppendUtf8(decoded.text, cp);
  }
  return decoded;
}

std::string EncodeFileText(FileEncoding encoding, std::string_view text) {
  if (encoding == FileEncoding::Bytes) return std::string(text);
  std::string out;
  out.reserve(2 * text.size() + 2);
  AppendUnit(out, encoding, 0xFEFF);
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    if (cp >= 0x10000) {
      AppendUnit(out, encoding, static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      AppendUnit(out, encoding, static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      AppendUnit(out, encoding, static_cast<std::uint16_t>(cp));
    }
  }
  return out;
}

}  // namespace profile

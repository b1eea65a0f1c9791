#include "Didada.h"

// Placeholders until the bitmap text lands.
void TForm1::Affichetexte(std::int32_t, std::int32_t, const std::string&) {}
void TForm1::Affichenombre(std::int32_t, std::int32_t, std::int32_t) {}

#include "Didada.h"

// Placeholders until the settings store lands.
void TForm1::FormCreate() {}
void TForm1::FormClose() {}

#pragma once
// The game's catalogue (CatalogueTable.h) in the form the engine loads.
#include "engine/Engine.h"

engine::CatalogueDescription GameCatalogue();

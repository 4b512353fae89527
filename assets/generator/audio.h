// Sounds of the pack: voice lines spoken by Festival (voice.h), effects and the title music
// synthesised with sox; MP3 (lame) when the name ends in ".mp3", Ogg Vorbis (sox) when it ends in
// ".ogg", 16-bit PCM WAV otherwise.
#pragma once

#include <string>
#include <vector>

#include "assets/generator/manifest.h"

namespace assetgen {

std::vector<std::string> effectRecipes();
std::vector<std::string> musicRecipes();

bool wantsMp3(const std::string& name);
bool wantsOgg(const std::string& name);

// Writes the sound of a voice, effect or music row to `outPath`, using `workDir` (an existing,
// empty directory) for intermediate files and `cacheDir` (may be empty: no cache) for the voice
// lines spoken earlier. Returns an error text, empty on success.
std::string makeSound(const Row& row, const std::string& outPath, const std::string& workDir,
                      const std::string& cacheDir = {});

}  // namespace assetgen

// rollstack-sfx: synthesizes the game's sound effects into content/audio.

#include "platform/audio/SfxSynth.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

// Writes one WAV file for each sound kind SfxSynth lists: synthesize the samples, write them,
// print the path and length. The clips go to the --out folder, which is created first if needed.
// The first failure ends the run with status 1 and leaves the clips already written in place; a
// bad command line gives 2, and asking for help gives 0.
int main(int argc, char** argv) {
  CLI::App app{"Synthesizes Rollstack's sound effects as WAV files.", "rollstack-sfx"};
  std::string out = std::string(ROLLSTACK_DEFAULT_CONTENT) + "/audio";
  app.add_option("--out", out, "Folder to write the clips into")->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      std::cout << app.help();
      return 0;
    }
    std::cerr << "rollstack-sfx: " << e.what() << "\n" << app.help();
    return 2;
  }

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "rollstack-sfx: cannot create " << out << ": " << ec.message() << "\n";
    return 1;
  }
  for (rs::SfxKind kind : rs::SfxSynth::All()) {
    const std::string path = out + "/" + rs::SfxSynth::FileName(kind);
    const std::vector<float> samples = rs::SfxSynth::Synthesize(kind);
    std::string error;
    if (!rs::SfxSynth::WriteWav(path, samples, rs::SfxSynth::kSampleRate, error)) {
      std::cerr << "rollstack-sfx: " << error << "\n";
      return 1;
    }
    std::cout << path << " (" << samples.size() * 1000 / rs::SfxSynth::kSampleRate << " ms)\n";
  }
  return 0;
}

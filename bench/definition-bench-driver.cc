// Reads a definition file the way a run does (fields, sections, entries and
// presence checks) and nothing more, so the definition input can be timed on
// its own. Prints what it read; exit status 1 when the definition is refused.
//
//   definition-bench-driver FILE.DEF [BLOCK-SIZE-IN-KIB]
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "base/run_failure.h"
#include "definition/asset_checks.h"
#include "definition/definition_reader.h"
#include "definition/entry_decoder.h"
#include "definition/episode_definition.h"
#include "definition/field_reader.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: definition-bench-driver FILE.DEF [BLOCK-SIZE-IN-KIB]\n";
    return 2;
  }
  const std::size_t block_size =
      argc == 3 ? std::strtoul(argv[2], nullptr, 10) * 1024 : moldux::kFieldReaderBlockSize;
  std::unique_ptr<moldux::FileSystem> files = moldux::MakeSystemFileSystem();
  moldux::EpisodeDefinition definition;
  try {
    moldux::FieldReader reader(block_size);
    reader.OpenFile(*files, argv[1]);
    moldux::ReadDefinition(reader, definition);
    reader.CloseFile();
    moldux::DecodeEntries(definition);
    moldux::CheckAssets(definition, *files);
  } catch (const moldux::RunFailure& failure) {
    std::cerr << "refused:" << failure.Message() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "failed: " << error.what() << '\n';
    return 1;
  }
  std::cout << "maps " << definition.maps.size() << ", art " << definition.art.size() << ", sounds "
            << definition.sounds.size() << '\n';
  return 0;
}

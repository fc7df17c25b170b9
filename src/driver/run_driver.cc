#include "driver/run_driver.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "archive/episode_archive.h"
#include "archive/ports_archive.h"
#include "archive/zip_archive.h"
#include "base/run_failure.h"
#include "console/console_output.h"
#include "definition/asset_checks.h"
#include "definition/definition_input.h"
#include "definition/episode_definition.h"
#include "definition/field_reader.h"
#include "definition/output_names.h"
#include "diagnostics/episode_check.h"
#include "driver/command_line.h"
#include "driver/project_name.h"
#include "driver/screens.h"
#include "episode/episode_ini.h"
#include "output/file_text_output.h"
#include "scripts/launch_scripts.h"
#include "scripts/reference_file.h"
#include "scripts/sound_resource_script.h"
#include "scripts/zip_script.h"

namespace moldux {

namespace {

// Everything one run holds; a long answer at the prompt starts a new one.
struct RunState {
  std::string definition_file_name;
  std::string project_name;
  EpisodeDefinition definition;  // read-only once read and decoded
  std::optional<OutputNames> names;
  // What the writers measured and counted: each sound's byte length, and the
  // quote files whose blocks the reference file has begun.
  std::vector<std::uint64_t> sound_lengths;
  int quote_files = 0;
  FieldReader definition_reader;
  // Set once the run comes to the reference file, whether or not it could
  // be created: from then on the end steps may delete the file of its name.
  bool reference_reached = false;
  std::unique_ptr<FileTextOutput> reference_output;
  // Set once the reference file is in place or deleted, before the summary.
  bool reference_finished = false;
  // Set once the error line is shown; a run shows at most one.
  bool failed = false;
};

const char* const kOutOfMemory = " Out of memory.";

// The message for a generated or measured file that failed, naming it.
std::string FileFailureMessage(const FileError& error) {
  switch (error.operation()) {
    case FileError::Operation::kOpen:
      return " Cannot open " + error.name() + ".";
    case FileError::Operation::kRead:
      return " Cannot read " + error.name() + ".";
    case FileError::Operation::kCreate:
      return " Cannot create " + error.name() + ".";
    case FileError::Operation::kWrite:
      return " Cannot write " + error.name() + " in full.";
    case FileError::Operation::kReplace:
      return " Cannot replace " + error.name() + " (" + error.detail() + ").";
  }
  return " Cannot use " + error.name() + ".";
}

class RunDriver {
 public:
  RunDriver(const CommandLine& command_line, ConsoleOutput& console, FileSystem& files,
            Clock& clock)
      : command_line_(command_line), console_(console), files_(files), clock_(clock) {}

  int Run() {
    int unusable_answers = 0;
    for (;;) {
      RunState state;
      state.definition_file_name = command_line_.definition_file_name;
      TitleBar(console_);
      if (state.definition_file_name.empty()) {
        UsageScreen(console_);
        return 0;
      }
      try {
        if (command_line_.project_name) {
          state.project_name = *command_line_.project_name;  // checked like a typed answer
        } else {
          state.project_name = AskProjectName(console_, unusable_answers);
          console_.EndLine();
        }
        if (state.project_name.size() > kMaxProjectNameLength) {
          state.project_name.clear();  // nothing of this answer's is kept or deleted
          CountUnusableAnswer(console_, unusable_answers);
          continue;
        }
        if (state.project_name.empty()) return EndRun(state);
        Compile(state);
      } catch (const RunFailure& failure) {
        ReportFailure(state, failure.Message());
      } catch (const std::bad_alloc&) {
        ReportFailure(state, kOutOfMemory);
      }
      return EndRun(state);
    }
  }

 private:
  // Shows the error line with `message`, unless the run has shown one.
  void ReportFailure(RunState& state, const std::string& message) {
    if (state.failed) return;
    state.failed = true;
    ErrorLine(console_);
    console_.WriteText(message);
    console_.EndLine();
  }

  void Compile(RunState& state) {
    TitleBar(console_);
    console_.WriteText("  Compiling...");
    console_.EndLine();
    console_.EndLine();
    console_.Flush();  // shown while the files are read and written
    ReadDefinitionFile(state);
    CheckAssets(state.definition, files_);
    // Before anything is written, as a fault of the definition would be.
    if (command_line_.write_ports_archive) CheckPortsSoundNumbers(state.definition);
    state.names = DeriveOutputNames(state.project_name);
    state.project_name = state.names->project_name;
    try {
      WriteGeneratedFiles(state);
    } catch (const FileError& error) {
      throw RunFailure(FileFailureMessage(error));
    } catch (const ArchiveTooLarge& error) {
      const std::string& archive = error.archive();
      throw RunFailure(error.member().empty()
                           ? " " + archive + " would be larger than a ZIP file can be (4 GiB)."
                           : " Cannot zip " + error.member() + ": " + archive +
                                 " would be larger than a ZIP file can be (4 GiB).");
    }
  }

  // Opens, reads and decodes the definition file. The file is closed again
  // when anything in it is refused.
  void ReadDefinitionFile(RunState& state) {
    FieldReader& reader = state.definition_reader;
    try {
      moldux::ReadDefinitionFile(state.definition_file_name, files_, reader, state.definition,
                                 command_line_.text_case);
    } catch (const FileError& error) {
      if (error.operation() == FileError::Operation::kOpen) throw RunFailure(" File not found.");
      reader.CloseFile();
      throw RunFailure(" Cannot read definition file (" + error.detail() + ").");
    } catch (const EndOfInput&) {
      reader.CloseFile();
      throw RunFailure(" Definition file ends without its [END] mark.");
    } catch (...) {
      reader.CloseFile();
      throw;
    }
  }

  void WriteGeneratedFiles(RunState& state) {
    const EpisodeDefinition& definition = state.definition;
    const OutputNames& names = *state.names;
    WriteLaunchScript(definition, names, files_, clock_);
    WriteMapEditorScript(definition, names, files_, clock_);
    state.sound_lengths = WriteSoundResourceScript(definition, names, files_);
    state.reference_reached = true;
    state.reference_output =
        OpenReferenceFile(definition, state.sound_lengths, names, files_, clock_);
    WriteEpisodeIni(definition, names, *state.reference_output, files_, clock_, state.quote_files,
                    command_line_.text_case);
    if (!definition.art.empty()) WriteArtEditorScript(definition, names, files_, clock_);
    WriteZipScript(definition, names, files_);
    FinishReferenceFile(state);
    // The archives come last, as they pack what the run has written; the
    // summary lists only what is in place.
    if (command_line_.write_archive) WriteEpisodeArchive(definition, names, files_, clock_);
    if (command_line_.write_ports_archive) WritePortsArchive(definition, names, files_, clock_);
    SummaryScreen(console_, definition, state.quote_files, names, command_line_.write_archive,
                  command_line_.write_ports_archive);
    console_.Flush();
  }

  // The reference file is kept when it holds sounds, way entries or quotes,
  // and deleted otherwise, without having been written.
  static bool ReferenceUnused(const RunState& state) {
    return !KeepsReferenceFile(state.definition, state.quote_files);
  }

  // Puts the reference file in place, or deletes it when unused. Throws
  // FileError when it cannot be written; it is dropped then.
  void FinishReferenceFile(RunState& state) {
    std::unique_ptr<FileTextOutput> reference = std::move(state.reference_output);
    if (ReferenceUnused(state)) {
      reference.reset();
      files_.Delete(ReferenceFileName(state.project_name));
    } else {
      reference->Close();
    }
    state.reference_finished = true;
  }

  // The end steps. A run that failed after it came to the reference file
  // still finishes it: deleted when it would hold neither sounds, way entries
  // nor quotes, without being written first; otherwise closed, which puts it
  // in place with what it holds. Returns the exit status.
  int EndRun(RunState& state) {
    console_.EndLine();
    const bool reference_unused = ReferenceUnused(state);
    if (state.reference_output && !reference_unused) {
      try {
        state.reference_output->Close();
      } catch (const FileError& error) {
        if (!state.failed) {
          ReportFailure(state, FileFailureMessage(error));
          console_.EndLine();
        }
      } catch (const std::bad_alloc&) {
        if (!state.failed) {
          ReportFailure(state, kOutOfMemory);
          console_.EndLine();
        }
      }
    }
    state.reference_output.reset();
    state.definition_reader.CloseFile();
    if (state.reference_reached && !state.reference_finished && reference_unused) {
      files_.Delete(ReferenceFileName(state.project_name));
    }
    return state.failed ? 1 : 0;
  }

  const CommandLine& command_line_;
  ConsoleOutput& console_;
  FileSystem& files_;
  Clock& clock_;
};

// Writes `report` (the help, the version, the report of a check) to standard
// output and returns `status`; 1 instead, after a line on standard error,
// when the report was lost on its way. A reader that has gone is no loss.
int WriteReport(ConsoleDevice& device, const std::string& report, int status) {
  device.Write(report);
  device.Flush();
  if (const std::optional<std::string> failure = device.OutputFailure()) {
    device.WriteError("moldux: cannot write to standard output (" + *failure + ")\n");
    return 1;
  }
  return status;
}

}  // namespace

int RunMoldux(const std::vector<std::string>& arguments, ConsoleDevice& device, FileSystem& files,
              Clock& clock, FindBesideProgramFunction find_beside_program) {
  CommandLine command_line;
  try {
    command_line = ParseCommandLine(arguments);
  } catch (const UsageError& error) {
    device.WriteError(UsageErrorLine(error));
    return kUsageErrorStatus;
  }
  switch (command_line.action) {
    case CommandLine::Action::kShowHelp:
      return WriteReport(device, HelpText(find_beside_program), 0);
    case CommandLine::Action::kShowVersion:
      return WriteReport(device, VersionText(), 0);
    case CommandLine::Action::kRun:
      break;
  }
  if (command_line.check) {
    const std::vector<Finding> findings =
        CheckEpisode(command_line.definition_file_name, command_line.definition_file_name, files,
                     command_line.text_case);
    return WriteReport(device, CheckReport(findings), CheckStatus(findings));
  }
  ConsoleOutput console(device);
  int status = RunDriver(command_line, console, files, clock).Run();
  console.Finish();
  return status;
}

}  // namespace moldux

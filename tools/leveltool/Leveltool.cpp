/*
 * Turns a command line into work on one or more level designs. ParseArguments gives an Options or
 * nothing, and nothing becomes exit code 2. Each command then goes through ForEachLevel, which
 * reads, builds and checks the designs one after another and hands those without problems to the
 * command's own lambda, so one bad level does not stop the rest. Results go to out and problems to
 * err; the exit code is 1 if any level failed in loading, in its checks or in the command's own
 * step.
 */
#include "tools/leveltool/Leveltool.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "platform/image/Heightmap.h"
#include "platform/image/PngEncoder.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/LevelCheck.h"
#include "tools/leveltool/MapPainter.h"
#include "tools/leveltool/RoadMesh.h"
#include "tools/leveltool/WaterMesh.h"
#include "tools/leveltool/SceneFragment.h"
#include "tools/leveltool/SurfacePaint.h"

namespace leveltool {
namespace {

constexpr const char* kUsage =
    "usage: leveltool COMMAND DESIGN... [options]\n"
    "  build DESIGN... [--assets DIR]        check each level, then write its heightmap DIR/terrain/ID.png, "
    "its\n"
    "                                        road DIR/models/ID_road.gltf, each river's water "
    "DIR/models/ID_waterN.gltf\n"
    "                                        and its scene file DIR/levels/ID.json\n"
    "                                        (DIR defaults to assets; scripts/make_game_scene.py then "
    "places\n"
    "                                        them in the Game scene)\n"
    "  check DESIGN...                       check each level; every problem is printed as FILE: reason\n"
    "  map DESIGN... --out-dir DIR [--size N]  draw each level from above to DIR/ID.png (N pixels, default "
    "768)\n"
    "  info DESIGN...                        one line a level: theme, route length, time limit, steepest "
    "grade\n"
    "  surfaces DESIGN...                    one line a level: the road's stretches of other ground (mud, "
    "ice,\n"
    "                                        sand, fords), in metres along the route\n"
    "ID is the design file's name without its extension.\n";

// outDir has no default: it stays empty unless --out-dir is given, and ParseArguments refuses the
// map command without it. The other settings keep these defaults when their option is absent.
struct Options {
  std::string command;
  std::vector<std::filesystem::path> designs;
  std::filesystem::path assets = "assets";
  std::optional<std::filesystem::path> outDir;
  int size = 768;
};

// Each way of returning nothing has already printed its reason or the usage to err, so the caller
// adds no message of its own.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::ostream& err) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    err << kUsage;
    return std::nullopt;
  }
  Options o;
  o.command = args[0];
  if (o.command != "build" && o.command != "check" && o.command != "map" && o.command != "info" &&
      o.command != "surfaces") {
    err << "leveltool: unknown command \"" << o.command << "\"\n" << kUsage;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current one and moves i onto it, so the loop does not read it
    // again as an option or a design. Whatever follows is taken, even if it starts with dashes.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        err << "leveltool: " << a << " needs a value\n";
        return std::nullopt;
      }
      return args[++i];
    };
    // Options are tied to their command: --size given to build matches none of these branches and
    // ends as an unknown option.
    if (a == "--assets" && o.command == "build") {
      auto v = value();
      if (!v) return std::nullopt;
      o.assets = *v;
    } else if (a == "--out-dir" && o.command == "map") {
      auto v = value();
      if (!v) return std::nullopt;
      o.outDir = *v;
    } else if (a == "--size" && o.command == "map") {
      auto v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v->c_str(), &end, 10);
      // The whole text must be a number, so "768px" is refused at the p. An empty value parses as
      // 0 and a huge one saturates, and the range test turns both away. The range also makes the
      // narrowing to int below lossless.
      if (*end != '\0' || n < 64 || n > 4096) {
        err << "leveltool: --size must be 64 to 4096 pixels, got \"" << *v << "\"\n";
        return std::nullopt;
      }
      o.size = static_cast<int>(n);
    } else if (a.rfind("--", 0) == 0) {
      err << "leveltool: unknown option " << a << " for " << o.command << "\n";
      return std::nullopt;
    } else {
      // Designs and options may come in any order. A single dash does not make an option, so "-x"
      // is taken as a file name.
      o.designs.emplace_back(a);
    }
  }
  if (o.designs.empty()) {
    err << "leveltool: " << o.command << " needs at least one design file\n";
    return std::nullopt;
  }
  if (o.command == "map" && !o.outDir) {
    err << "leveltool: map needs --out-dir DIR\n";
    return std::nullopt;
  }
  return o;
}

bool EnsureFolder(const std::filesystem::path& dir, std::ostream& err) {
  std::error_code ec;
  // A folder that already exists is no error here, and the error code form reports a failure
  // without throwing.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err << dir.string() << ": cannot create the folder: " << ec.message() << "\n";
    return false;
  }
  return true;
}

// Reads, builds and checks one level; prints every problem as "FILE: reason".
std::unique_ptr<BuiltLevel> LoadChecked(const std::filesystem::path& file, std::ostream& err) {
  // A failed read is printed as the reader words it, without the file prefix that the check
  // problems get below.
  DesignResult read = ReadLevelDesign(file);
  if (!read) {
    err << read.error() << "\n";
    return nullptr;
  }
  std::unique_ptr<BuiltLevel> level = BuildLevel(std::move(*read));
  const std::vector<std::string> problems =
      CheckLevel(level->design, level->route, level->terrain, level->layout);
  for (const std::string& p : problems) err << file.string() << ": " << p << "\n";
  // The move is needed because the conditional would otherwise try to copy the unique_ptr. With
  // problems the built level is dropped here.
  return problems.empty() ? std::move(level) : nullptr;
}

std::string Summary(const BuiltLevel& level) {
  char text[256];
  const float limit = level.design.timeLimit;
  // The limit loses its fraction before it is split: 95.7 seconds prints as 1:35. MaxGrade is rise
  // over run, so 0.12 prints as 12%. Text too long for the buffer is cut off.
  std::snprintf(text, sizeof text, "%s, %.0f m, %zu checkpoints, limit %d:%02d, steepest %.0f%%",
                level.design.theme.c_str(), level.route.Length(), level.layout.checkpoints.size(),
                static_cast<int>(limit) / 60, static_cast<int>(limit) % 60, level.route.MaxGrade() * 100);
  return text;
}

// Writes a file whole or not at all: beside it first, then renamed over it.
bool WriteText(const std::filesystem::path& file, const std::string& text, std::ostream& err) {
  // The temporary file shares the target's folder, so the rename stays within one file system and
  // replaces the old file in one step.
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because buffered text may only reach the disk now, and a full disk
    // would otherwise go unnoticed.
    out.close();
    if (!out) {
      err << file.string() << ": cannot write the file\n";
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) {
    err << file.string() << ": cannot replace the file: " << ec.message() << "\n";
    return false;
  }
  return true;
}

// Holds one level in memory at a time. A level that did not load is never passed to act, and
// either kind of failure counts the same.
int ForEachLevel(const Options& o, std::ostream& err, const std::function<bool(const BuiltLevel&)>& act) {
  int failed = 0;
  for (const auto& file : o.designs) {
    std::unique_ptr<BuiltLevel> level = LoadChecked(file, err);
    if (!level || !act(*level)) ++failed;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int RunLeveltool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const std::optional<Options> parsed = ParseArguments(arguments, err);
  if (!parsed) return 2;
  const Options& o = *parsed;

  // Both commands run the full checks and differ only in the "ok, " prefix, so info prints no line
  // for a level with problems.
  if (o.command == "check" || o.command == "info") {
    return ForEachLevel(o, err, [&](const BuiltLevel& level) {
      out << level.design.file.string() << ": " << (o.command == "check" ? "ok, " : "") << Summary(level)
          << "\n";
      return true;
    });
  }
  if (o.command == "surfaces") {
    return ForEachLevel(o, err, [&](const BuiltLevel& level) {
      out << level.design.id << ": " << DescribeStretches(RoadStretches(level)) << "\n";
      return true;
    });
  }
  if (o.command == "map") {
    // outDir is known to be set here. The folder is made once, before any design is read, and
    // failing to make it ends the run.
    if (!EnsureFolder(*o.outDir, err)) return 1;
    return ForEachLevel(o, err, [&](const BuiltLevel& level) {
      const std::filesystem::path target = *o.outDir / (level.design.id + ".png");
      const engine::Status saved = engine::SavePngFile(PaintMap(level.route, level.terrain, level.layout, o.size), target);
      if (!saved) {
        err << target.string() << ": " << saved.error() << "\n";
        return false;
      }
      out << "wrote " << target.string() << "\n";
      return true;
    });
  }
  for (const char* folder : {"terrain", "models", "levels"})
    if (!EnsureFolder(o.assets / folder, err)) return 1;
  // The remaining command is build. The first output that fails ends this level, leaving the ones
  // before it written.
  return ForEachLevel(o, err, [&](const BuiltLevel& level) {
    const LevelAssetPaths paths = AssetPathsFor(level.design.id);
    const std::string levelFile = "levels/" + level.design.id + ".json";
    const std::vector<std::uint16_t> samples = level.terrain.Quantized();
    if (const engine::Status saved = engine::SaveHeightmapPng(o.assets / paths.heightmap, level.terrain.Width(),
                                                              level.terrain.Height(), samples);
        !saved) {
      err << (o.assets / paths.heightmap).string() << ": " << saved.error() << "\n";
      return false;
    }
    const SurfaceGrid surfaces = PaintSurfaces(level);
    if (const engine::Status saved =
            engine::SaveHeightmapPng(o.assets / paths.surfaces, surfaces.width, surfaces.height, surfaces.samples);
        !saved) {
      err << (o.assets / paths.surfaces).string() << ": " << saved.error() << "\n";
      return false;
    }
    // One water file a river; any left from an older design go.
    const std::size_t rivers = level.route.Rivers().size();
    for (std::size_t i = 0; i < rivers; ++i)
      if (!WriteText(o.assets / WaterPathFor(level.design.id, i), WaterGltf(level, i), err)) return false;
    for (std::size_t i = rivers; i < kMaxRivers; ++i) {
      // Removing a file that is not there is no error, and a removal that does fail is ignored
      // rather than failing the build.
      std::error_code gone;
      std::filesystem::remove(o.assets / WaterPathFor(level.design.id, i), gone);
    }
    std::error_code gone;
    // Clears the name without a river number as well, whatever the river count.
    std::filesystem::remove(o.assets / "models" / (level.design.id + "_water.gltf"), gone);
    // The scene file comes last, so it is not written when one of the level's other outputs could
    // not be.
    if (!WriteText(o.assets / paths.road, RoadGltf(level), err) ||
        !WriteText(o.assets / levelFile, SceneFragment(level).dump(1) + "\n", err))
      return false;
    out << "built " << level.design.id << " (" << Summary(level) << ")\n";
    return true;
  });
}

}  // namespace leveltool

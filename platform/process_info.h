#pragma once
// Facts about the running process and the user it runs for.
#include <filesystem>
#include <optional>
#include <string>

namespace vialtro::platform {

// How many processors the process may run on: its affinity set (taskset, a
// container's CPU set), else the machine's count; at least 1. Thread pools
// size themselves from this, not from the machine's count.
int UsableProcessors();

// Absolute path of the running executable, as it was started (a hard link
// keeps its own path). Empty when the system cannot tell.
std::filesystem::path ExecutablePath();

// The login name of the user the process runs as, from the user database
// (not from the environment, which any caller can set). Empty when the user
// has no entry there.
std::string LoginName();

// An environment variable; nullopt when it is unset. An empty value is kept.
std::optional<std::string> GetEnv(const char* name);

// The XDG base folders, each from its variable when that holds an absolute
// path, else from $HOME as the XDG rules say. nullopt when neither is known.
std::optional<std::filesystem::path> XdgDataHome();    // ~/.local/share
std::optional<std::filesystem::path> XdgConfigHome();  // ~/.config
std::optional<std::filesystem::path> XdgCacheHome();   // ~/.cache

// The user's documents folder as xdg-user-dir DOCUMENTS gives it: the
// XDG_DOCUMENTS_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs, else
// $HOME/Documents. nullopt without a home folder.
std::optional<std::filesystem::path> UserDocumentsDir();

// The per-user runtime folder: $XDG_RUNTIME_DIR when it is an absolute path
// to a folder, else /tmp/vialtro-<uid>, created with mode 0700. In both cases
// the folder must belong to the user and be closed to others; nullopt when
// no such folder can be had.
std::optional<std::filesystem::path> UserRuntimeDir();

}  // namespace vialtro::platform

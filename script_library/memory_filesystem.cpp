#include "script_library/memory_filesystem.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "script_library/memory_channel.hpp"
#include "script_library/memory_tree.hpp"

namespace zarnu {

namespace {

struct Mount {
  std::string root;  // normalized, without a trailing "/"
  MemoryTree tree;
};

// Mounts are only ever added, at start; Tcl may ask from any thread that has an interpreter.
std::mutex mounts_mutex;
std::vector<std::unique_ptr<const Mount>> mounts;

struct Place {
  const Mount* mount;
  std::string path;  // relative to the mount's root
};

std::optional<Place> place_of(Tcl_Obj* path) {
  Tcl_Obj* normalized = Tcl_FSGetNormalizedPath(nullptr, path);
  if (normalized == nullptr) return std::nullopt;
  const std::string_view text = Tcl_GetString(normalized);
  const std::lock_guard lock(mounts_mutex);
  for (const auto& mount : mounts) {
    if (text == mount->root) return Place{mount.get(), ""};
    if (text.size() > mount->root.size() && text.starts_with(mount->root) &&
        text[mount->root.size()] == '/') {
      return Place{mount.get(), std::string(text.substr(mount->root.size() + 1))};
    }
  }
  return std::nullopt;
}

int in_filesystem(Tcl_Obj* path, ClientData* /*data*/) { return place_of(path) ? TCL_OK : -1; }

int fail_with(int error) {
  Tcl_SetErrno(error);
  return -1;
}

int stat_path(Tcl_Obj* path, Tcl_StatBuf* buffer) {
  const auto place = place_of(path);
  if (!place || !place->mount->tree.exists(place->path)) return fail_with(ENOENT);
  std::memset(buffer, 0, sizeof *buffer);
  const auto bytes = place->mount->tree.file(place->path);
  buffer->st_mode = bytes ? S_IFREG | 0444 : S_IFDIR | 0555;
  buffer->st_size = bytes ? static_cast<decltype(buffer->st_size)>(bytes->size()) : 0;
  buffer->st_nlink = 1;
  return 0;
}

constexpr int kWriteAccess = 2;  // W_OK of access()

int access_path(Tcl_Obj* path, int mode) {
  const auto place = place_of(path);
  if (!place || !place->mount->tree.exists(place->path)) return fail_with(ENOENT);
  return (mode & kWriteAccess) != 0 ? fail_with(EACCES) : 0;
}

Tcl_Channel open_path(Tcl_Interp* interp, Tcl_Obj* path, int mode, int /*permissions*/) {
  const auto place = place_of(path);
  const auto bytes = place ? place->mount->tree.file(place->path) : std::nullopt;
  const int error = (mode & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0 ? EACCES
                    : !bytes                                                         ? ENOENT
                                                                                     : 0;
  if (error == 0) return open_memory_channel(*bytes);
  Tcl_SetErrno(error);
  if (interp != nullptr) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("couldn't open \"%s\": %s", Tcl_GetString(path),
                                           Tcl_PosixError(interp)));
  }
  return nullptr;
}

// Without these Tcl would take a missing file for one that was removed.
int refuse_delete(Tcl_Obj* /*path*/) { return fail_with(EACCES); }

int refuse_remove(Tcl_Obj* path, int /*recursive*/, Tcl_Obj** error_path) {
  Tcl_IncrRefCount(path);
  *error_path = path;
  return fail_with(EACCES);
}

// Whether an entry of the given kind passes glob's -types; nothing here is hidden or writable,
// only directories count as executable.
bool matches_types(bool directory, const Tcl_GlobTypeData* types) {
  if (types == nullptr) return true;
  if ((types->perm & (TCL_GLOB_PERM_HIDDEN | TCL_GLOB_PERM_W)) != 0) return false;
  if ((types->perm & TCL_GLOB_PERM_X) != 0 && !directory) return false;
  if (types->type == 0) return true;
  return (types->type & (directory ? TCL_GLOB_TYPE_DIR : TCL_GLOB_TYPE_FILE)) != 0;
}

int match_in_directory(Tcl_Interp* /*interp*/, Tcl_Obj* result, Tcl_Obj* path, const char* pattern,
                       Tcl_GlobTypeData* types) {
  // No mounts inside a mount.
  if (types != nullptr && (types->type & TCL_GLOB_TYPE_MOUNT) != 0) return TCL_OK;
  const auto place = place_of(path);
  if (!place) return TCL_OK;
  const MemoryTree& tree = place->mount->tree;
  // Without a pattern the question is whether path itself passes the types.
  if (pattern == nullptr) {
    if (tree.exists(place->path) && matches_types(tree.is_directory(place->path), types)) {
      Tcl_ListObjAppendElement(nullptr, result, path);
    }
    return TCL_OK;
  }
  for (const std::string& name : tree.entries(place->path)) {
    const std::string child = place->path.empty() ? name : place->path + "/" + name;
    if (!Tcl_StringMatch(name.c_str(), pattern)) continue;
    if (!matches_types(tree.is_directory(child), types)) continue;
    Tcl_Obj* name_obj = Tcl_NewStringObj(name.data(), static_cast<int>(name.size()));
    Tcl_ListObjAppendElement(nullptr, result, Tcl_FSJoinToPath(path, 1, &name_obj));
  }
  return TCL_OK;
}

// Read-only: what is not given here (links, attributes, loading, renaming) fails as Tcl's default.
const Tcl_Filesystem kMemoryFilesystem = {
    "memory",
    sizeof(Tcl_Filesystem),
    TCL_FILESYSTEM_VERSION_1,
    in_filesystem,
    nullptr,  // dupInternalRepProc
    nullptr,  // freeInternalRepProc
    nullptr,  // internalToNormalizedProc
    nullptr,  // createInternalRepProc
    nullptr,  // normalizePathProc
    nullptr,  // filesystemPathTypeProc
    nullptr,  // filesystemSeparatorProc: "/"
    stat_path,
    access_path,
    open_path,
    match_in_directory,
    nullptr,  // utimeProc
    nullptr,  // linkProc
    nullptr,  // listVolumesProc
    nullptr,  // fileAttrStringsProc
    nullptr,  // fileAttrsGetProc
    nullptr,  // fileAttrsSetProc
    nullptr,  // createDirectoryProc
    refuse_remove,
    refuse_delete,
    nullptr,  // copyFileProc
    nullptr,  // renameFileProc
    nullptr,  // copyDirectoryProc
    stat_path,
    nullptr,  // loadFileProc
    nullptr,  // getCwdProc
    nullptr,  // chdirProc
};

}  // namespace

bool mount_in_memory(Tcl_Interp* interp, const std::string& mount_point,
                     const std::vector<MemoryFile>& files) {
  Tcl_Obj* point = Tcl_NewStringObj(mount_point.data(), static_cast<int>(mount_point.size()));
  Tcl_IncrRefCount(point);
  Tcl_Obj* normalized = Tcl_FSGetPathType(point) == TCL_PATH_ABSOLUTE
                            ? Tcl_FSGetNormalizedPath(nullptr, point)
                            : nullptr;
  std::string root = normalized != nullptr ? Tcl_GetString(normalized) : "";
  Tcl_DecrRefCount(point);
  if (root.empty()) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("not an absolute path: \"%s\"", mount_point.c_str()));
    return false;
  }
  bool first = false;
  {
    const std::lock_guard lock(mounts_mutex);
    first = mounts.empty();
    mounts.push_back(std::make_unique<const Mount>(Mount{std::move(root), MemoryTree(files)}));
  }
  // Outside the lock: Tcl may ask the filesystem about paths while it takes note of it.
  if (first) Tcl_FSRegister(nullptr, &kMemoryFilesystem);
  // Paths Tcl looked at before now belong to this filesystem.
  Tcl_FSMountsChanged(&kMemoryFilesystem);
  return true;
}

}  // namespace zarnu

/*
 * Answers look-ups from a map of upper-case names to their spellings on disk, filled by one pass
 * over a folder when Find first asks for it. Added and Removed then edit that map in place. For a
 * folder not yet read they change nothing, as its first read takes the names from the disk.
 */
#include "platform/dos/folder_names.h"

#include <dirent.h>

#include "platform/dos/wildcard.h"
#include "platform/host_path.h"

namespace kalvo {

FolderNames::Names* FolderNames::Folder(const std::string& dir) {
  auto found = folders_.find(dir);
  if (found != folders_.end()) return &found->second;
  DIR* d = ::opendir(dir.c_str());
  // A failure is not stored, so the next look-up tries the folder again.
  if (d == nullptr) return nullptr;
  Names names;
  while (dirent* e = ::readdir(d)) names[DosUpper(e->d_name)].insert(e->d_name);
  ::closedir(d);
  // The pointer outlasts later insertions: a rehash does not move the elements.
  return &folders_.emplace(dir, std::move(names)).first->second;
}

bool FolderNames::Find(const std::string& dir, std::string_view name, std::string* actual) {
  Names* names = Folder(dir);
  if (names == nullptr) return false;
  auto found = names->find(DosUpper(name));
  if (found == names->end() || found->second.empty()) return false;
  *actual = *found->second.begin();
  return true;
}

FolderNames::Names* FolderNames::Known(const std::string& host_path, std::string* name) {
  // The walk that found the folder joined its names with one "/"; a bare
  // name lies in no folder it walked.
  if (host_path.find('/') == std::string::npos) return nullptr;
  auto found = folders_.find(HostFolder(host_path));
  if (found == folders_.end()) return nullptr;
  *name = HostLastName(host_path);
  return &found->second;
}

void FolderNames::Added(const std::string& host_path) {
  std::string name;
  if (Names* names = Known(host_path, &name)) (*names)[DosUpper(name)].insert(name);
}

void FolderNames::Removed(const std::string& host_path) {
  std::string name;
  Names* names = Known(host_path, &name);
  if (names == nullptr) return;
  auto found = names->find(DosUpper(name));
  if (found == names->end()) return;
  found->second.erase(name);
  // With Readme and README both present, removing one leaves the other to be found.
  if (found->second.empty()) names->erase(found);
}

}  // namespace kalvo

// A small file system of its own, so that a disk really fills.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kalvo {

/// A tmpfs of `size` (as mount takes it: "64k") mounted at `mount_point`
/// for the life of the object. Mounting needs root; elsewhere mounted() is
/// false and the test skips.
class SmallDisk {
 public:
  SmallDisk(const std::string& mount_point, const std::string& size) : mount_point_(mount_point) {
    std::filesystem::create_directories(mount_point_);
    const std::string options = "size=" + size;
    mounted_ = ::geteuid() == 0 &&
               ::mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return mount_point_; }

 private:
  std::string mount_point_;
  bool mounted_ = false;
};

}  // namespace kalvo

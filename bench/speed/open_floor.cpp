// The floor of a run that finds nothing changed: each file named on the
// command line opened, locked as the suite's readers lock (a shared lock
// of the open file description and a shared flock), its size and time
// read, and closed; nothing else. No error handling beyond stopping: a
// floor, not a program.
//
//     open_floor FILE...
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 3;
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    struct stat info;
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0 || flock(fd, LOCK_SH | LOCK_NB) != 0 ||
        fstat(fd, &info) != 0)
      return 4;
    close(fd);
  }
  return 0;
}

#!/usr/bin/python3
"""A folder passed through a FUSE file system whose writes can be held back on demand.

    stallfs.py BACKING MOUNTPOINT CONTROL

Writing a number of seconds into CONTROL (outside the mount) arms one stall: the next write
under the mount, and every write that comes while it lasts, waits until it ends. CONTROL is
removed as the stall starts; "stall" and "end" lines go to CONTROL.log.
"""
import errno
import os
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations


class StallFs(Operations):
    def __init__(self, root, control):
        self.root = root
        self.control = control
        self.until = 0.0
        self.lock = threading.Lock()
        self.log = open(control + '.log', 'a', buffering=1)

    def _path(self, path):
        return os.path.join(self.root, path.lstrip('/'))

    def _stall(self, path):
        with self.lock:
            now = time.monotonic()
            if os.path.exists(self.control):
                with open(self.control) as f:
                    seconds = float(f.read().strip() or '5')
                os.remove(self.control)
                self.until = now + seconds
                self.log.write('stall %.3f %s %.1f\n' % (time.time(), path, seconds))
            left = self.until - now
        if left <= 0:
            return
        time.sleep(left)
        with self.lock:
            if self.until and time.monotonic() >= self.until:
                self.until = 0.0
                self.log.write('end %.3f\n' % time.time())

    def getattr(self, path, fh=None):
        st = os.lstat(self._path(path))
        return {k: getattr(st, k) for k in ('st_atime', 'st_ctime', 'st_gid', 'st_mode',
                                            'st_mtime', 'st_nlink', 'st_size', 'st_uid')}

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._path(path))

    def access(self, path, mode):
        if not os.access(self._path(path), mode):
            raise FuseOSError(errno.EACCES)

    def chmod(self, path, mode):
        os.chmod(self._path(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self._path(path), uid, gid)

    def mkdir(self, path, mode):
        os.mkdir(self._path(path), mode)

    def rmdir(self, path):
        os.rmdir(self._path(path))

    def unlink(self, path):
        os.unlink(self._path(path))

    def rename(self, old, new):
        os.rename(self._path(old), self._path(new))

    def utimens(self, path, times=None):
        os.utime(self._path(path), times)

    def statfs(self, path):
        st = os.statvfs(self._path(path))
        return {k: getattr(st, k) for k in ('f_bavail', 'f_bfree', 'f_blocks', 'f_bsize',
                                            'f_favail', 'f_ffree', 'f_files', 'f_flag',
                                            'f_frsize', 'f_namemax')}

    def open(self, path, flags):
        return os.open(self._path(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self._path(path), os.O_RDWR | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, length, offset, fh):
        return os.pread(fh, length, offset)

    def write(self, path, data, offset, fh):
        self._stall(path)
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        os.truncate(self._path(path), length)

    def flush(self, path, fh):
        return 0

    def release(self, path, fh):
        os.close(fh)
        return 0

    def fsync(self, path, datasync, fh):
        return 0


if __name__ == '__main__':
    FUSE(StallFs(sys.argv[1], sys.argv[3]), sys.argv[2], foreground=True)

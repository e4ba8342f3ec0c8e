"""Decodes MP3 files to float samples through libmpg123 (ctypes).

libmpg123 reads the LAME tag and drops the encoder delay and padding, as the
game's decoder does, so the samples start at time 0 of the track. Used by the
build's own checks and by the content tests' helper.
"""
import array
import ctypes
import ctypes.util

_lib = None

MPG123_ENC_FLOAT_32 = 0x200
MPG123_DONE = -12
MPG123_NEW_FORMAT = -11
MPG123_OK = 0
MPG123_GAPLESS = 0x40
MPG123_ADD_FLAGS = 2  # enum mpg123_parms: VERBOSE, FLAGS, ADD_FLAGS


def _load():
    global _lib
    if _lib is not None:
        return _lib
    name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    lib.mpg123_format_none.argtypes = [ctypes.c_void_p]
    lib.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
    lib.mpg123_param.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_long, ctypes.c_double]
    lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                ctypes.POINTER(ctypes.c_size_t)]
    if hasattr(lib, "mpg123_init"):
        lib.mpg123_init()
    _lib = lib
    return lib


def decode(path):
    """Returns (rate, channels, samples) where samples is an array('f') of
    interleaved frames."""
    lib = _load()
    err = ctypes.c_int(0)
    h = lib.mpg123_new(None, ctypes.byref(err))
    if not h:
        raise RuntimeError("mpg123_new failed")
    try:
        lib.mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS, 0.0)
        lib.mpg123_format_none(h)
        for rate in (44100, 48000, 32000, 22050):
            lib.mpg123_format(h, rate, 1, MPG123_ENC_FLOAT_32)
            lib.mpg123_format(h, rate, 2, MPG123_ENC_FLOAT_32)
        if lib.mpg123_open(h, str(path).encode()) != MPG123_OK:
            raise RuntimeError(f"cannot open {path}")
        out = array.array("f")
        buf = ctypes.create_string_buffer(1 << 16)
        done = ctypes.c_size_t(0)
        while True:
            rc = lib.mpg123_read(h, buf, len(buf), ctypes.byref(done))
            if done.value:
                out.frombytes(buf.raw[:done.value])
            if rc == MPG123_DONE:
                break
            if rc not in (MPG123_OK, MPG123_NEW_FORMAT):
                raise RuntimeError(f"decode error {rc} in {path}")
        rate = ctypes.c_long(0)
        ch = ctypes.c_int(0)
        enc = ctypes.c_int(0)
        lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(ch), ctypes.byref(enc))
        lib.mpg123_close(h)
        return rate.value, ch.value, out
    finally:
        lib.mpg123_delete(h)

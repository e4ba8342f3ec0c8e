#pragma once
// Keeps ALSA's own error printing quiet while SDL probes for a sound device.
// Without a sound card libasound writes a dozen "ALSA lib ..." lines to
// stderr before SDL reports the failure, which the audio driver already logs
// in one line of its own. SDL loads libasound at run time, so this does the
// same, only to swap its error handler; without ALSA it does nothing.

namespace engine {

class AlsaQuiet {
public:
    AlsaQuiet();
    ~AlsaQuiet();
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    void* library_ = nullptr;
};

} // namespace engine

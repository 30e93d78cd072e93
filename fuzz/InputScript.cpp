// Fuzzing driver: the launcher's --input script. A script either fails with a message naming its line
// or gives events that can all be delivered: frames, positions, accelerations and touch ids in range,
// keys known.
#include "InputScript.h"
#include "FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    InputScript script;
    QString error;
    if (!script.parse(text, &error)) {
        FUZZ_CHECK(error.startsWith(QLatin1String("input line ")), "a refused script names no line");
        FUZZ_CHECK(script.events().isEmpty(), "a refused script keeps events");
        return 0;
    }
    for (const InputScript::Event& e : script.events()) {
        FUZZ_CHECK(e.frame <= 2147483648u, "a frame beyond the last");
        FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z),
                   "a value that is no number");
        FUZZ_CHECK(std::abs(e.x) <= 1e6 && std::abs(e.y) <= 1e6, "a position out of range");
        FUZZ_CHECK(e.touchId >= 0, "a negative touch id");
        if (e.kind == InputScript::Event::KeyDown || e.kind == InputScript::Event::KeyUp ||
            e.kind == InputScript::Event::KeyRepeat)
            FUZZ_CHECK(InputScript::qtKeyForName(e.key) != 0, "a key the window does not have");
    }
    return 0;
}

#pragma once
// Taking a fuzz input apart, and the check that reports a broken promise, for the harnesses.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The fuzz input taken apart from the front: choices first, the rest as bytes.
class TFuzzInput
{
public:
    TFuzzInput(const uint8_t *data, size_t size) : FData(reinterpret_cast<const char *>(data)), FSize(size) {}

    // One byte as a choice among count values (0 when the input is used up).
    unsigned Choice(unsigned count)
    {
        if (FPos >= FSize || count == 0)
            return 0;
        return static_cast<unsigned char>(FData[FPos++]) % count;
    }

    // Bytes up to the next separator byte (or the end), the separator dropped.
    QByteArray Part(char separator = '\0')
    {
        size_t end = FPos;
        while (end < FSize && FData[end] != separator)
            ++end;
        const QByteArray part(FData + FPos, qsizetype(end - FPos));
        FPos = end < FSize ? end + 1 : end;
        return part;
    }

    QByteArray Rest()
    {
        const QByteArray rest(FData + FPos, qsizetype(FSize - FPos));
        FPos = FSize;
        return rest;
    }

private:
    const char *FData;
    size_t FSize;
    size_t FPos = 0;
};

// A broken promise of the code under test: reported and ended like a crash.
#define FUZZ_CHECK(condition)                                                                                        \
    do {                                                                                                             \
        if (!(condition)) {                                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                            \
        }                                                                                                            \
    } while (false)

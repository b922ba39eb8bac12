#pragma once

// The scans of a JPEG file as its start-of-scan headers give them, read by
// walking the markers, so bytes inside tables or coded data never count.

#include <QByteArray>

#include <vector>

namespace jpegtest {

struct Scan {
    std::vector<int> components;  // the component ids, in the scan's order
    int Ss = 0;
    int Se = 0;
    int Ah = 0;
    int Al = 0;
};

inline int At(const QByteArray& file, qsizetype i)
{
    return i < file.size() ? quint8(file[i]) : -1;
}

// Past the entropy-coded data that starts at i: stuffed zeros and restart markers belong to it.
inline qsizetype SkipCodedData(const QByteArray& file, qsizetype i)
{
    while (i + 1 < file.size()) {
        const int next = At(file, i + 1);
        if (At(file, i) == 0xFF && next != 0 && !(next >= 0xD0 && next <= 0xD7))
            return i;
        ++i;
    }
    return file.size();
}

// Empty when the file does not start like a JPEG file or a segment runs past its end.
inline std::vector<Scan> ReadScans(const QByteArray& file)
{
    std::vector<Scan> scans;
    if (At(file, 0) != 0xFF || At(file, 1) != 0xD8)
        return {};
    qsizetype i = 2;
    while (i + 1 < file.size() && At(file, i) == 0xFF) {
        const int marker = At(file, i + 1);
        if (marker == 0xD9)
            return scans;
        const qsizetype length = At(file, i + 2) << 8 | At(file, i + 3);
        if (length < 2 || i + 2 + length > file.size())
            return {};
        if (marker == 0xDA) {
            Scan scan;
            const int count = At(file, i + 4);
            for (int c = 0; c < count; ++c)
                scan.components.push_back(At(file, i + 5 + 2 * c));
            const qsizetype tail = i + 5 + 2 * count;
            scan.Ss = At(file, tail);
            scan.Se = At(file, tail + 1);
            scan.Ah = At(file, tail + 2) >> 4;
            scan.Al = At(file, tail + 2) & 15;
            scans.push_back(scan);
            i = SkipCodedData(file, i + 2 + length);
        } else {
            i += 2 + length;
        }
    }
    return {};
}

} // namespace jpegtest

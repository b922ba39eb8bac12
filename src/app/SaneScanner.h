#pragma once

// Scanning through SANE: the sources are SANE's devices, the chosen one (or
// the first) scans with its own settings into a 24-bit bitmap. SANE is
// started on first use (its configuration folder read then) and ended when
// the program ends.

#include "kit/IKitScanner.h"

#include <QString>
#include <QStringList>

class SaneScanner : public IKitScanner {
public:
    BOOL TwainAvailable() override;
    // Asks which device to use when there is more than one.
    int SelectTwainSource() override;
    // 1 with the image in bitmap; 0 when no device or the scan failed.
    int TwainAcquire(KitBitmapHandle* bitmap) override;

    QStringList Devices();
    void SetSource(const QString& device) { m_strSource = device; }

private:
    QString m_strSource;
};

// Reads an object list of a few small classes, then a string and one loose
// object, from arbitrary bytes. Every failure must be an archive error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QBuffer>

#include "platform/Archive.h"

namespace {

class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        ar >> m_value;
        m_bytes = ar.ReadStringBytes();
    }

    double m_value = 0;
    QByteArray m_bytes;
};

// A record with a name and a number that may carry a list of leaves and one
// more item of its own class inside it, so that records nest.
class CFuzzItem : public CObject {
    DECLARE_SERIAL(CFuzzItem)
public:
    void Serialize(CArchive& ar) override
    {
        BYTE flags = 0;
        ar >> m_strName >> m_nValue >> flags;
        if (flags & 1)
            m_leaves = ar.ReadObjectList<CFuzzLeaf>({RUNTIME_CLASS(CFuzzLeaf)});
        if (flags & 2) {
            bool created = false;
            CObject* inner = ar.ReadObject({RUNTIME_CLASS(CFuzzItem), RUNTIME_CLASS(CFuzzLeaf)}, &created);
            if (created)
                m_inner.reset(inner);
        }
    }

    QString m_strName;
    DWORD m_nValue = 0;
    std::vector<std::unique_ptr<CFuzzLeaf>> m_leaves;
    std::unique_ptr<CObject> m_inner;
};

} // namespace

IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 2)
IMPLEMENT_SERIAL(CFuzzItem, CObject, 1)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    try {
        const auto items = ar.ReadObjectList({RUNTIME_CLASS(CFuzzItem), RUNTIME_CLASS(CFuzzLeaf)});
        QString text;
        ar >> text;
        bool created = false;
        CObject* loose = ar.ReadObject({RUNTIME_CLASS(CFuzzItem), RUNTIME_CLASS(CFuzzLeaf)}, &created);
        if (created)
            delete loose;
    } catch (const CArchiveException&) {
    }
    return 0;
}

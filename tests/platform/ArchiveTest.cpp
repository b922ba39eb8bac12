/*
 * Pins down the archive's byte format and the input it refuses. Small serialisable classes are
 * written through Stored, compared with bytes spelled out in hex and read back through Loaded.
 * Classes and objects are numbered by one counter as they first appear, and later mentions use
 * that number. A table of damaged inputs checks the cause of each error and that no layer is left
 * alive. The remaining tests cover nesting, wrong direction, failed writes and blocks with a
 * length in front, on devices that can seek and one that cannot.
 */
#include "platform/Archive.h"

#include <functional>

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

// Two small classes framed like the layer records: a name string, a 32-bit
// id, and for the text kind one more string after the base record.
class CLayer : public CObject {
    DECLARE_SERIAL(CLayer)
public:
    // Both constructors count up and the destructor counts down, for text layers too through their
    // base. ArchiveRefuses uses the count to see that a failed load has freed its objects.
    CLayer() { ++s_live; }
    CLayer(const QString& name, DWORD id) : m_strName(name), m_nId(id) { ++s_live; }
    ~CLayer() override { --s_live; }
    // The record has no field names, so reading must take the fields in exactly the order in which
    // they were stored.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_strName << m_nId;
        else
            ar >> m_strName >> m_nId;
    }

    QString m_strName;
    DWORD m_nId = 0;
    static inline int s_live = 0;
};
// The 1 is the schema. It is stored with the class name as "0100", and a stored schema of 2 is
// refused in the WrongSchema case.
IMPLEMENT_SERIAL(CLayer, CObject, 1)

class CTextLayer : public CLayer {
    DECLARE_SERIAL(CTextLayer)
public:
    CTextLayer() = default;
    CTextLayer(const QString& name, DWORD id, const QString& text) : CLayer(name, id), m_strText(text) {}
    void Serialize(CArchive& ar) override
    {
        // The base record comes first in both directions; the text is simply appended to it.
        CLayer::Serialize(ar);
        if (ar.IsStoring())
            ar << m_strText;
        else
            ar >> m_strText;
    }

    QString m_strText;
};
IMPLEMENT_SERIAL(CTextLayer, CLayer, 1)

// A class with an empty record, for archives with many objects.
class CMarker : public CObject {
    DECLARE_SERIAL(CMarker)
};
IMPLEMENT_SERIAL(CMarker, CObject, 1)

// A record that may hold one more object of its own class, so records nest.
class CChain : public CObject {
    DECLARE_SERIAL(CChain)
public:
    // Only reading is written out, as the nesting test builds its bytes by hand. A nonzero byte
    // makes this call ReadObject, which calls Serialize of the next link, so the depth of the
    // input becomes the depth of the calls. m_next owns the object that comes back.
    void Serialize(CArchive& ar) override
    {
        BYTE more = 0;
        ar >> more;
        if (more)
            m_next.reset(static_cast<CChain*>(ar.ReadObject({RUNTIME_CLASS(CChain)})));
    }

    std::unique_ptr<CChain> m_next;
};
IMPLEMENT_SERIAL(CChain, CObject, 1)

namespace {

// Runs the writer on a storing archive over a memory buffer. The bytes are taken while the archive
// still exists and without a Flush, so each write must have reached the buffer by then.
QByteArray Stored(const std::function<void(CArchive&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    write(ar);
    return buffer.data();
}

void Loaded(const QByteArray& bytes, const std::function<void(CArchive&)>& read)
{
    QBuffer buffer;
    // The data is set before the buffer is opened, because QBuffer ignores setData while it is
    // open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    read(ar);
}

// Callers split the digits into adjacent literals, one for each field, which the language joins
// into one string.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Byte strings as readable hex, so that a mismatch shows where it is.
std::string Spaced(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

const std::initializer_list<const CRuntimeClass*> kLayerClasses = {RUNTIME_CLASS(CLayer), RUNTIME_CLASS(CTextLayer)};

TEST(Archive, NumbersAreLittleEndian)
{
    const QByteArray bytes = Stored([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << short(-2) << int(-3) << UINT(0x89ABCDEF) << 1.5f << -0.25;
    });
    // The low byte comes first: 0x3456 gives 56 34, and -2 as a short is 0xFFFE and gives fe ff.
    // The float 1.5 is 0x3F800000 plus the half, 0x3FC00000, and ends in c0 3f.
    EXPECT_EQ(bytes, Hex("12" "5634" "feff" "fdffffff" "efcdab89" "0000c03f" "000000000000d0bf"));

    Loaded(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        short s;
        int i;
        UINT u;
        float f;
        double d;
        ar >> b >> w;
        // The record has 1 + 2 + 2 + 4 + 4 + 4 + 8 = 25 bytes, and BYTE and WORD have taken 3 of
        // them.
        EXPECT_EQ(ar.BytesLeft(), 22);
        ar >> s >> i >> u >> f >> d;
        EXPECT_EQ(b, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(i, -3);
        EXPECT_EQ(u, 0x89ABCDEFu);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.25);
        EXPECT_EQ(ar.BytesLeft(), 0);
    });
}

struct StringLengthCase {
    int length;
    const char* prefixHex;
};

// gtest uses this to print the length for a failed case instead of the raw bytes of the struct.
void PrintTo(const StringLengthCase& c, std::ostream* os) { *os << c.length; }

class ArchiveStringLength : public testing::TestWithParam<StringLengthCase> {};

TEST_P(ArchiveStringLength, PrefixAndRoundTrip)
{
    const StringLengthCase& c = GetParam();
    // The last character differs from the rest, so a string that lost its end or was read from the
    // wrong place does not compare equal.
    QString text(c.length, QChar('x'));
    if (c.length > 0)
        text[c.length - 1] = QChar('z');
    const QByteArray bytes = Stored([&](CArchive& ar) { ar << text; });
    const QByteArray prefix = QByteArray::fromHex(c.prefixHex);
    ASSERT_EQ(bytes.size(), prefix.size() + c.length);
    EXPECT_EQ(bytes.left(prefix.size()), prefix);
    Loaded(bytes, [&](CArchive& ar) {
        QString read;
        ar >> read;
        EXPECT_EQ(read, text);
        EXPECT_EQ(ar.BytesLeft(), 0);
    });
}

// The prefix grows with the length: one byte up to 254, ff and two bytes up to 65533, then ffffff
// and four bytes. The four-byte form starts at 65534 (0xFFFE) because ff followed by fe ff marks a
// Unicode string, as the UnicodeStringMarker case shows.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringLength,
                         testing::Values(StringLengthCase{0, "00"}, StringLengthCase{254, "fe"},
                                         StringLengthCase{255, "ffff00"}, StringLengthCase{65533, "fffdff"},
                                         StringLengthCase{65534, "ffffff" "feff0000"},
                                         StringLengthCase{65535, "ffffff" "ffff0000"},
                                         StringLengthCase{70000, "ffffff" "70110100"}),
                         [](const testing::TestParamInfo<StringLengthCase>& info) {
                             return "Length" + std::to_string(info.param.length);
                         });

TEST(Archive, StringLengthCountsCodePageBytes)
{
    const QString text = QString::fromUtf8("ﾚｲﾔー 1");
    const QByteArray bytes = Stored([&](CArchive& ar) { ar << text; });
    // Six characters become seven bytes: the three half-width kana, the space and the digit take
    // one each and the long-vowel mark takes two, 81 5b. The prefix counts bytes, so it is 7.
    EXPECT_EQ(bytes, Hex("07" "dab2d4815b2031"));
    Loaded(bytes, [&](CArchive& ar) {
        QString read;
        ar >> read;
        EXPECT_EQ(read, text);
    });
}

TEST(Archive, StringBytesKeepEveryByte)
{
    // Scrambled tags may hold 0 and lead bytes of the code page.
    const QByteArray tag = Hex("00824166ff81a0dd");
    const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteStringBytes(tag); });
    EXPECT_EQ(bytes, Hex("08") + tag);
    Loaded(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadStringBytes(), tag); });
}

TEST(Archive, CountUsesTheEscapeFrom65535)
{
    // A count takes two bytes, and ffff announces a four-byte one. Unlike in string lengths, 65534
    // still fits the short form. 70000 is 0x11170 and so ends as 70 11 01 00.
    const struct {
        DWORD count;
        const char* hex;
    } cases[] = {{0, "0000"}, {65534, "feff"}, {65535, "ffff" "ffff0000"}, {70000, "ffff" "70110100"}};
    for (const auto& c : cases) {
        const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, Hex(c.hex)) << c.count;
        Loaded(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(Archive, ThreeLayerListByteForByte)
{
    CLayer background(QString::fromUtf8("背景"), 1);
    CLayer second("L2", 2);
    CTextLayer text("T", 3, QString::fromUtf8("ｱ"));
    const std::vector<CLayer*> layers = {&background, &second, &text};
    const QByteArray bytes = Stored([&](CArchive& ar) { ar.WriteObjectList(layers); });

    // After the count 3, ffff opens a class not seen before, followed by schema 1, the name length
    // 6 and the name. The second layer names that class by its index 1 with the high bit set,
    // 0x8001, stored as 01 80. CTextLayer is new again and is spelled out, and its extra string
    // follows the base record.
    const QByteArray expected = Hex("0300")
                                + Hex("ffff" "0100" "0600") + "CLayer" + Hex("04" "9477" "8c69" "01000000")
                                + Hex("0180") + Hex("02") + "L2" + Hex("02000000")
                                + Hex("ffff" "0100" "0a00") + "CTextLayer" + Hex("01") + "T" + Hex("03000000" "01b1");
    EXPECT_EQ(Spaced(bytes), Spaced(expected));

    Loaded(bytes, [&](CArchive& ar) {
        const auto read = ar.ReadObjectList<CLayer>(kLayerClasses);
        ASSERT_EQ(read.size(), 3u);
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i]->GetRuntimeClass(), layers[i]->GetRuntimeClass());
            EXPECT_EQ(read[i]->m_strName, layers[i]->m_strName);
            EXPECT_EQ(read[i]->m_nId, layers[i]->m_nId);
        }
        EXPECT_EQ(static_cast<const CTextLayer&>(*read[2]).m_strText, text.m_strText);
        EXPECT_EQ(ar.BytesLeft(), 0);
    });
}

TEST(Archive, ClassesAndObjectsShareOneIndexCounter)
{
    CLayer a1("a", 1), a2("b", 2);
    CTextLayer t1("c", 3, "x"), t2("d", 4, "y");
    const QByteArray bytes = Stored([&](CArchive& ar) {
        // CLayer 1, a1 2, CTextLayer 3, t1 4, a2 5, t2 6.
        for (const CObject* object : std::initializer_list<const CObject*>{&a1, &t1, &a2, &t2, &a1, &t2})
            ar.WriteObject(object);
    });
    // The two-byte tag and the one-byte name length stand before the name, so the tag starts 3
    // bytes ahead of it. The search works only for letters that do not occur earlier, in the class
    // names for instance.
    const qsizetype a2At = bytes.indexOf("b") - 3;
    const qsizetype t2At = bytes.indexOf("d") - 3;
    EXPECT_EQ(bytes.mid(a2At, 2), Hex("0180"));
    EXPECT_EQ(bytes.mid(t2At, 2), Hex("0380"));
    // An object already written is stored as its bare index, 2 for a1 and 6 for t2. Without the
    // high bit it cannot be taken for a class.
    EXPECT_EQ(bytes.right(4), Hex("0200" "0600"));

    Loaded(bytes, [](CArchive& ar) {
        // A first mention creates an object that the caller owns. The two back references at the
        // end return pointers to objects already in this vector, so they are compared and not
        // added, or they would be deleted twice.
        std::vector<std::unique_ptr<CObject>> owned;
        for (int i = 0; i < 4; ++i)
            owned.emplace_back(ar.ReadObject(kLayerClasses));
        EXPECT_EQ(static_cast<CLayer*>(owned[2].get())->m_strName, "b");
        EXPECT_EQ(owned[3]->GetRuntimeClass(), RUNTIME_CLASS(CTextLayer));
        EXPECT_EQ(ar.ReadObject(kLayerClasses), owned[0].get());
        EXPECT_EQ(ar.ReadObject(kLayerClasses), owned[3].get());
    });
}

TEST(Archive, BigIndicesUseTheEscape)
{
    // CMarker takes index 1 and its objects 2..0x7FFF; CLayer then takes
    // 0x8000 and its first object 0x8001.
    std::vector<CMarker> markers(0x7FFE);
    CLayer first("f", 1), second("s", 2);
    const QByteArray bytes = Stored([&](CArchive& ar) {
        for (const CMarker& marker : markers)
            ar.WriteObject(&marker);
        ar.WriteObject(&first);
        ar.WriteObject(&second);
        ar.WriteObject(&markers[0x7FFC]);
        ar.WriteObject(&markers[0x7FFD]);
        ar.WriteObject(&first);
    });
    // Marker 0x7FFC has index 0x7FFE, the last to fit two bytes. 0x7FFF is itself the escape, so
    // marker 0x7FFD needs ff 7f and then its index in four bytes, and the first layer, 0x8001,
    // does too. For the class CLayer the high bit moves to the top of the four bytes: 0x8000
    // becomes 0x80008000.
    const QByteArray tail = Hex("ffff" "0100" "0600") + "CLayer" + Hex("01") + "f" + Hex("01000000")
                            + Hex("ff7f" "00800080") + Hex("01") + "s" + Hex("02000000")
                            + Hex("fe7f") + Hex("ff7f" "ff7f0000") + Hex("ff7f" "01800000");
    EXPECT_EQ(Spaced(bytes.right(tail.size())), Spaced(tail));

    Loaded(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> owned;
        for (size_t i = 0; i < markers.size() + 2; ++i)
            owned.emplace_back(ar.ReadObject({RUNTIME_CLASS(CMarker), RUNTIME_CLASS(CLayer)}));
        EXPECT_EQ(static_cast<CLayer*>(owned.back().get())->m_strName, "s");
        EXPECT_EQ(ar.ReadObject({RUNTIME_CLASS(CMarker)}), owned[0x7FFC].get());
        EXPECT_EQ(ar.ReadObject({RUNTIME_CLASS(CMarker)}), owned[0x7FFD].get());
        // The vector starts at 0 and the object indexes at 2, so a marker's place is its index
        // less 2. Place 0x7FFE comes right after the markers and holds the first layer.
        EXPECT_EQ(ar.ReadObject({RUNTIME_CLASS(CLayer)}), owned[0x7FFE].get());
    });
}

struct RefusedCase {
    const char* name;
    QByteArray bytes;
    std::vector<const CRuntimeClass*> allowed;
    CArchiveException::Cause cause;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ArchiveRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(ArchiveRefuses, ObjectListWithArchiveError)
{
    const RefusedCase& c = GetParam();
    Loaded(c.bytes, [&](CArchive& ar) {
        try {
            // The list itself is dropped; the test looks only at the cause of the error and at the
            // objects left behind.
            ar.ReadObjectList<CLayer>(c.allowed);
            ADD_FAILURE() << "no archive error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    });
    // Objects read before the error are freed.
    EXPECT_EQ(CLayer::s_live, 0);
}

// A class mentioned for the first time, followed by a complete layer record named "a" with id 1.
// Together they use up index 1 for the class and 2 for the object, which the index cases build on.
const QByteArray kLayerClassTag = Hex("ffff" "0100" "0600") + "CLayer";
const QByteArray kLayerRecord = Hex("01") + "a" + Hex("01000000");
const std::vector<const CRuntimeClass*> kLayers = kLayerClasses;

// In the index cases class 1 and object 2 exist. 05 80 asks for class 5, not seen yet; 02 80 uses
// object 2 as a class; 02 00 is a proper back reference, which ReadObjectList refuses as an
// element. TruncatedRecord has two of the four id bytes. The huge lengths and counts must end as
// endOfFile, since the data runs out long before them.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ArchiveRefuses,
    testing::Values(
        RefusedCase{"UnknownClass", Hex("0100" "ffff" "0100" "0700") + "CNoSuch", kLayers, CArchiveException::badClass},
        RefusedCase{"WrongSchema", Hex("0100" "ffff" "0200" "0600") + "CLayer" + kLayerRecord, kLayers,
                    CArchiveException::badSchema},
        RefusedCase{"RegisteredButNotAllowed", Hex("0200") + kLayerClassTag + kLayerRecord + Hex("ffff" "0100" "0a00")
                        + "CTextLayer" + kLayerRecord + Hex("00"),
                    {RUNTIME_CLASS(CLayer)}, CArchiveException::badClass},
        RefusedCase{"AllowedButNotTheListType", Hex("0100" "ffff" "0100" "0700") + "CMarker",
                    {RUNTIME_CLASS(CMarker)}, CArchiveException::badClass},
        RefusedCase{"NullTag", Hex("0100" "0000"), kLayers, CArchiveException::badIndex},
        RefusedCase{"ClassIndexNotYetSeen", Hex("0200") + kLayerClassTag + kLayerRecord + Hex("0580") + kLayerRecord,
                    kLayers, CArchiveException::badIndex},
        RefusedCase{"ClassIndexNamingAnObject", Hex("0200") + kLayerClassTag + kLayerRecord + Hex("0280") + kLayerRecord,
                    kLayers, CArchiveException::badIndex},
        RefusedCase{"ObjectBackReference", Hex("0200") + kLayerClassTag + kLayerRecord + Hex("0200"), kLayers,
                    CArchiveException::badIndex},
        RefusedCase{"BigIndexOutOfRange", Hex("0200") + kLayerClassTag + kLayerRecord + Hex("ff7f" "ffffff7f"), kLayers,
                    CArchiveException::badIndex},
        RefusedCase{"TruncatedRecord", Hex("0100") + kLayerClassTag + Hex("01") + "a" + Hex("0100"), kLayers,
                    CArchiveException::endOfFile},
        RefusedCase{"TruncatedClassName", Hex("0100" "ffff" "0100" "0600") + "CLay", kLayers,
                    CArchiveException::endOfFile},
        RefusedCase{"HugeStringLength", Hex("0100") + kLayerClassTag + Hex("ffffff" "ffffffff") + "a", kLayers,
                    CArchiveException::endOfFile},
        RefusedCase{"UnicodeStringMarker", Hex("0100") + kLayerClassTag + Hex("fffeff" "01") + "a", kLayers,
                    CArchiveException::genericException},
        RefusedCase{"HugeCount", Hex("ffff" "ffffffff") + kLayerClassTag + kLayerRecord, kLayers,
                    CArchiveException::endOfFile},
        RefusedCase{"CountBeyondElements", Hex("0300") + kLayerClassTag + kLayerRecord + Hex("0180") + kLayerRecord,
                    kLayers, CArchiveException::endOfFile},
        RefusedCase{"Empty", QByteArray(), kLayers, CArchiveException::endOfFile}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(Archive, NestingIsBounded)
{
    // CChain is index 1, so every record after the first names it as 0x8001.
    const auto chain = [](int depth) {
        QByteArray bytes = Hex("ffff" "0100" "0600") + "CChain";
        // For depth 3 the loop adds two pieces: "01" says that the current record holds another,
        // and "0180" names its class. The closing 00 ends the third record, so there are three
        // objects.
        for (int i = 1; i < depth; ++i)
            bytes += Hex("01" "0180");
        return bytes + Hex("00");
    };
    Loaded(chain(60), [](CArchive& ar) {
        std::unique_ptr<CObject> head(ar.ReadObject({RUNTIME_CLASS(CChain)}));
        int depth = 0;
        for (auto* link = static_cast<CChain*>(head.get()); link; link = link->m_next.get())
            ++depth;
        EXPECT_EQ(depth, 60);
    });
    // The refusal has to be an exception, as following such input to its end would take 100000
    // nested calls. The limit lies somewhere above 60; the test does not fix where.
    Loaded(chain(100000), [](CArchive& ar) {
        EXPECT_THROW(ar.ReadObject({RUNTIME_CLASS(CChain)}), CArchiveException);
    });
}

TEST(Archive, RegistryFindsClassesByNameAndSchema)
{
    EXPECT_EQ(CRuntimeClass::Load("CTextLayer", 1), RUNTIME_CLASS(CTextLayer));
    EXPECT_TRUE(CTextLayer().IsKindOf(RUNTIME_CLASS(CLayer)));
    EXPECT_FALSE(CLayer().IsKindOf(RUNTIME_CLASS(CTextLayer)));
    EXPECT_TRUE(CMarker().IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(Archive, ObjectOfAClassThatCannotBeCreatedIsNotWritten)
{
    const CObject plain;
    // The refusal comes while storing, because a reader could not create the object from its class
    // again.
    EXPECT_THROW(Stored([&](CArchive& ar) { ar.WriteObject(&plain); }), CArchiveException);
}

TEST(Archive, WrongDirectionIsAnArchiveError)
{
    // Returns none when nothing was thrown, so a missing error shows up as a wrong cause.
    const auto cause = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return CArchiveException::none;
    };
    EXPECT_EQ(cause([] { Loaded(Hex("0000"), [](CArchive& ar) { ar << WORD(1); }); }), CArchiveException::readOnly);
    EXPECT_EQ(cause([] {
                  Stored([](CArchive& ar) {
                      WORD w;
                      ar >> w;
                  });
              }),
              CArchiveException::writeOnly);
}

TEST(Archive, FailedWritesRaiseFileErrors)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    CArchive toBuffer(&readOnly, CArchive::store);
    // A device that refuses the write gives a CFileException, while using the archive in the wrong
    // direction gives a CArchiveException.
    EXPECT_THROW(toBuffer << 1, CFileException);

    // /dev/full takes buffered bytes and refuses them when they are flushed.
    QFile full("/dev/full");
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full";
    CArchive toFull(&full, CArchive::store);
    // Three characters fit into the file's buffer, so this line succeeds and the error appears
    // only at the Flush. It must carry both the cause and the file name.
    toFull << QString("abc");
    try {
        toFull.Flush();
        ADD_FAILURE() << "flush to a full device succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, "/dev/full");
    }
}

} // namespace

namespace {

// A device that cannot seek, as a pipe is.
class Pipe : public QIODevice {
public:
    // A sequential device offers no way back to an earlier position, so a length cannot be filled
    // in after the block has been written.
    bool isSequential() const override { return true; }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        written.append(data, size);
        return size;
    }
};

// Two pieces, then a number after the block.
QByteArray WriteSizedBlockTo(QIODevice& device, const QByteArray& written)
{
    // The argument is a reference to the device's own byte array, still empty at the call. It is
    // read only on return, after the archive has written; taken by value it would stay empty.
    device.open(QIODevice::WriteOnly);
    CArchive ar(&device, CArchive::store);
    ar << BYTE(7);
    // The writer hands over the block in pieces and stops at the first one the sink refuses. Here
    // 3 and 5 bytes make the returned 8.
    const UINT length = ar.WriteSizedBlock([](const CArchive::BlockSink& sink) {
        return sink("abc", 3) && sink("defgh", 5);
    });
    EXPECT_EQ(length, 8u);
    // This number lands behind the block only if the device stands at the end again after the
    // length was put in place.
    ar << WORD(0x1234);
    return written;
}

} // namespace

// The length before a block is the length of what followed it, whether it is
// set afterwards in place or the block is gathered first; a writer that gives
// up fails the archive.
TEST(Archive, SizedBlockIsPrefixedWithItsLength)
{
    const QByteArray expected = QByteArray::fromHex("07" "08000000") + "abcdefgh" + QByteArray::fromHex("3412");
    QBuffer seekable;
    Pipe pipe;
    EXPECT_EQ(WriteSizedBlockTo(seekable, seekable.buffer()).toHex(), expected.toHex());
    EXPECT_EQ(WriteSizedBlockTo(pipe, pipe.written).toHex(), expected.toHex());

    QBuffer other;
    Pipe otherPipe;
    for (QIODevice* device : {static_cast<QIODevice*>(&other), static_cast<QIODevice*>(&otherPipe)}) {
        device->open(QIODevice::WriteOnly);
        CArchive ar(device, CArchive::store);
        // The sink gets its two bytes, but the writer reports failure, and that alone must raise
        // the error on both kinds of device.
        EXPECT_THROW(ar.WriteSizedBlock([](const CArchive::BlockSink& sink) { return sink("ab", 2) && false; }),
                     CArchiveException);
    }
}

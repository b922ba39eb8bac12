// A save that fails on the way leaves the old file byte for byte as it
// was, tells the user, and leaves the document modified: a folder that may
// not be written, and a disk that fills up in the middle of the write.

#include "model/edits/SaveTestSupport.h"

#include "platform/MessageBoxHook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class Failure { ReadOnlyFolder, DiskFull };

struct FailureCase {
    const char* file;
    Failure failure;
    // The native writer reports a failed archive write with its own format
    // message, which does not name the file.
    bool messageNamesFile = true;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.file << (c.failure == Failure::DiskFull ? " on a full disk" : " in a read-only folder");
}

// While it lives, files of this process cannot grow past limit bytes:
// writes beyond it fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = limit;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
    bool m_ok = false;
};

// The superuser writes anywhere: it becomes an ordinary user for the save.
class OrdinaryUser {
public:
    OrdinaryUser() : m_wasRoot(geteuid() == 0)
    {
        if (m_wasRoot)
            m_ok = seteuid(65534) == 0;
    }
    ~OrdinaryUser()
    {
        if (m_wasRoot && m_ok)
            m_ok = seteuid(0) == 0;
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    bool ok() const { return !m_wasRoot || m_ok; }

private:
    bool m_wasRoot;
    bool m_ok = true;
};

// A picture of noise, so no codec can squeeze it below the limit.
void FillNoise(CPhotoDoc& doc)
{
    KitBitmapHandle* image = DocumentEdit(doc).Layer(doc.GetUserLayerAt(0))->Image();
    unsigned state = 12345;
    for (int y = 0; y < image->Height; ++y)
        for (int x = 0; x < image->Width * 3; ++x) {
            state = state * 1103515245u + 12345u;
            image->Row(y)[x] = BYTE(state >> 16);
        }
}

class SaveFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailureTest, OriginalSurvivesByteIdentical)
{
    const FailureCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther |
                                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString folder = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.file);
    const QByteArray original("the picture saved yesterday");
    savetest::WriteAll(path, original);

    MessageBoxHook boxes;
    savetest::ScriptedSaveHost host;
    CPhotoDoc doc;
    savetest::MakeOpenedDocument(doc, path, 200, 200);
    FillNoise(doc);
    DocumentSaver saver(doc, host);

    BOOL saved = TRUE;
    if (c.failure == Failure::ReadOnlyFolder) {
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        OrdinaryUser user;
        ASSERT_TRUE(user.ok());
        saved = saver.OnFileSave();
    } else {
        FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.ok());
        saved = saver.OnFileSave();
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(saved);
    EXPECT_EQ(savetest::ReadAll(path), original);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.file)});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(host.recent.empty());
    ASSERT_EQ(boxes.Count(), 1u);
    if (c.messageNamesFile) {
        EXPECT_TRUE(boxes.Last().text.contains(QString::fromLatin1(c.file))) << boxes.Last().text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailureTest,
                         testing::Values(FailureCase{"flat.bmp", Failure::ReadOnlyFolder},
                                         FailureCase{"flat.bmp", Failure::DiskFull},
                                         FailureCase{"layers.kpt", Failure::ReadOnlyFolder},
                                         FailureCase{"layers.kpt", Failure::DiskFull, false}),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             std::string name = info.param.file;
                             name[name.find('.')] = '_';
                             return name + (info.param.failure == Failure::DiskFull ? "_DiskFull" : "_ReadOnly");
                         });

} // namespace

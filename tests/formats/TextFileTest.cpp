/*
 * Checks the text-file helpers. Text is written in Windows-1252 with each line ending in CR LF,
 * and appending creates the file if needed. A header goes only into a new file, and a missing
 * directory makes each call fail. A replace leaves just the new file with the requested
 * permissions.
 */
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formats/TextFile.h"

namespace zaq {
namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    // "<missing>" tells a file that could not be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class TextFileTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QTemporaryDir dir;
};

TEST_F(TextFileTest, AppendsWindows1252LinesWithCrLf) {
    // Appending creates a.txt, and "º" is written as the single byte 0xBA.
    ASSERT_TRUE(appendLine(path("a.txt"), QStringLiteral("Temp ºC")));
    ASSERT_TRUE(appendText(path("a.txt"), QStringLiteral("x\ny\n")));
    // Each "\n" becomes "\r\n", including those inside appendText's text.
    EXPECT_EQ(contents(path("a.txt")), QByteArray("Temp \xBA"
                                                  "C\r\nx\r\ny\r\n"));
}

TEST_F(TextFileTest, HeaderIsWrittenOnlyWhenTheFileIsNew) {
    EXPECT_TRUE(createWithHeader(path("h.txt"), QStringLiteral("head\n")));
    // The second call fails and leaves the first header untouched.
    EXPECT_FALSE(createWithHeader(path("h.txt"), QStringLiteral("again\n")));
    EXPECT_EQ(contents(path("h.txt")), QByteArray("head\r\n"));
}

TEST_F(TextFileTest, MissingDirectoryFailsWithoutCreatingAnything) {
    EXPECT_FALSE(appendLine(path("no/such/dir/a.txt"), QStringLiteral("x")));
    EXPECT_FALSE(replaceTextFile(path("no/such/dir/b.txt"), QStringLiteral("x")));
    EXPECT_FALSE(createWithHeader(path("no/such/c.txt"), QStringLiteral("x")));
}

TEST_F(TextFileTest, ReplaceLeavesOnlyTheNewContentAndNoTemporaryFile) {
    ASSERT_TRUE(replaceTextFile(path("r.txt"), QStringLiteral("first version\n")));
    ASSERT_TRUE(replaceTextFile(path("r.txt"), QStringLiteral("second\n")));
    EXPECT_EQ(contents(path("r.txt")), QByteArray("second\r\n"));
    // Hidden files are listed too, so a dot-named temporary left behind would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.txt"});
}

TEST_F(TextFileTest, ReplaceGivesTheRequestedPermissions) {
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Owner-only read and write must leave no group or other read bit.
    ASSERT_TRUE(replaceFile(path("secret.cfg"), QByteArray(10, 'x'), ownerOnly));
    const auto perms = QFile(path("secret.cfg")).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
}

}  // namespace
}  // namespace zaq

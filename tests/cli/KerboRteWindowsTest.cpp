// kerbo-rte among Windows files: other programs' handles, names that differ
// only in case or spelling, read-only files and device names.

#include "KerboRteFixture.h"
#include "OtherHandle.h"

#include "cli/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace kerbo::testing {
namespace {

TEST_F(KerboRte, AListAnotherProgramWritesIsNotRead)
{
    WriteBytes(Path("liste.txt"), kList);
    {
        const OtherHandle writer(Path("liste.txt"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.Open());
        const Outcome run = Run({"-o", "-", "liste.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kerbo-rte: liste.txt: wird von einem anderen Programm benutzt\n");
    }
    {
        const OtherHandle reader(Path("liste.txt"), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(reader.Open());
        EXPECT_EQ(Run({"-o", "-", "liste.txt"}).out, kRoutes);
    }
}

TEST_F(KerboRte, ATargetAnotherProgramHoldsOpenStaysUnchanged)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt\r\n");
    {
        const OtherHandle holder(Path("liste.rte"), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(holder.Open());
        const Outcome run = Run({"-f", "liste.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kerbo-rte: liste.rte: wird von einem anderen Programm benutzt\n");
    }
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt\r\n");
    EXPECT_EQ(EntriesInFolder(), 2u) << "a temporary file was left";

    EXPECT_EQ(Run({"-f", "liste.txt"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);
}

TEST_F(KerboRte, AReadOnlyTargetIsRefused)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt\r\n");
    ASSERT_TRUE(::SetFileAttributesW(Path("liste.rte").c_str(), FILE_ATTRIBUTE_READONLY));
    const Outcome run = Run({"-f", "liste.txt"});
    ::SetFileAttributesW(Path("liste.rte").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: liste.rte: keine Berechtigung\n");
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt\r\n");
}

TEST_F(KerboRte, NeverWritesOverItsInputUnderAnyOfItsNames)
{
    WriteBytes(Path("liste.txt"), kList);
    ASSERT_TRUE(::CreateHardLinkW(Path("hart.rte").c_str(), Path("liste.txt").c_str(), nullptr));
    const std::string refusal = ": ist dieselbe Datei wie die Liste liste.txt und wird nicht überschrieben\n";
    for (const char* target : {"LISTE.TXT", ".\\liste.txt", "hart.rte"}) {
        const Outcome run = Run({"-f", "-o", target, "liste.txt"});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err, std::string("kerbo-rte: ") + target + refusal);
    }
    EXPECT_EQ(ReadBytes(Path("liste.txt")), kList);

    // Names that differ in case are one file, written once in a run.
    const Outcome twice = Run({"-f", "liste.txt", "Liste.TXT"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err,
              "kerbo-rte: Liste.rte: schon in diesem Lauf für liste.txt geschrieben und wird "
              "nicht überschrieben\n");
}

TEST_F(KerboRte, TheNullDeviceTakesTheRoutesWithoutForce)
{
    WriteBytes(Path("liste.txt"), kList);
    const Outcome run = Run({"-o", "NUL", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST_F(KerboRte, ATargetAScannerHoldsForAMomentIsSaved)
{
    WriteBytes(Path("liste.txt"), kList);
    for (const DWORD share : {DWORD{0},
                              DWORD{FILE_SHARE_READ},
                              DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE},
                              DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
        WriteBytes(Path("liste.rte"), "alt\r\n");
        const HeldFor scanner(Path("liste.rte"), share, 300);
        ASSERT_TRUE(scanner.Open());
        const Outcome run = Run({"-f", "liste.txt"});
        EXPECT_EQ(run.status, 0) << share << " " << run.err;
        EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);
    }
    // Held longer than a moment: the documented refusal, nothing left.
    WriteBytes(Path("liste.rte"), "alt\r\n");
    {
        const HeldFor holder(Path("liste.rte"), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 3000);
        ASSERT_TRUE(holder.Open());
        const Outcome run = Run({"-f", "liste.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kerbo-rte: liste.rte: wird von einem anderen Programm benutzt\n");
    }
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt\r\n");
    EXPECT_EQ(EntriesInFolder(), 2u) << "a temporary file was left";
}

TEST_F(KerboRte, ARouteFileWithASecondHardLinkStaysOneFile)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt\r\n");
    ASSERT_TRUE(::CreateHardLinkW(Path("zweiter Name.rte").c_str(), Path("liste.rte").c_str(), nullptr));
    const Outcome run = Run({"-f", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);
    EXPECT_EQ(ReadBytes(Path("zweiter Name.rte")), kRoutes);
}

TEST_F(KerboRte, ListsAndRoutesUnderPathsOfMoreThan260Characters)
{
    // Two folders of 150 characters: a list of about 330 characters.
    std::filesystem::path folder = dir_;
    for (const char letter : {'a', 'b'}) {
        folder /= std::string(150, letter);
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder.wstring()).c_str(), nullptr));
    }
    const std::filesystem::path list = folder / "liste.txt";
    ASSERT_GT(list.wstring().size(), std::size_t{MAX_PATH});
    WriteBytes(L"\\\\?\\" + list.wstring(), kList);
    const std::string name = list.string();
    const Outcome run = Run({name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + (folder / "liste.rte").wstring()), kRoutes);
    // A message names the path as it was given.
    const Outcome again = Run({name});
    EXPECT_EQ(again.err,
              "kerbo-rte: Datei " + (folder / "liste.rte").string() +
                  " existiert bereits (--force ersetzt sie)\n");
}

// A console of the test's own, whatever started it (Wine gives a program
// started from Linux a console that shows nothing). Wine's console works
// only with a display: false without one.
bool HaveConsole()
{
    ::FreeConsole();
    return ::AllocConsole() && ::GetConsoleOutputCP() != 0;
}

// What the console shows: the characters of its screen buffer, rows joined.
std::wstring ConsoleScreen()
{
    const HANDLE screen = ::CreateFileW(L"CONOUT$",
                                        GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr,
                                        OPEN_EXISTING,
                                        0,
                                        nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring text;
    if (screen != INVALID_HANDLE_VALUE && ::GetConsoleScreenBufferInfo(screen, &info)) {
        text.resize(static_cast<std::size_t>(info.dwSize.X) * static_cast<std::size_t>(info.dwSize.Y));
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(
            screen, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0}, &read);
        text.resize(read);
    }
    if (screen != INVALID_HANDLE_VALUE)
        ::CloseHandle(screen);
    return text;
}

TEST_F(KerboRte, MessagesInAConsoleLeaveItsCodePageAsItWas)
{
    if (!HaveConsole())
        GTEST_SKIP() << "no console here (Wine without a display); the test windows.console runs it with one";
    const UINT before = ::GetConsoleOutputCP();
    ASSERT_TRUE(::SetConsoleOutputCP(850));
    WriteBytes(Path(".stdin"), "");
    const Launch launch{.program = KERBO_RTE,
                        .arguments = {"--gibt-es-nicht"},
                        .folder = dir_,
                        .in = Path(".stdin"),
                        .out = Path(".stdout"),
                        .err = {},
                        .console = true};
    EXPECT_EQ(RunProgram(launch), 2);
    EXPECT_EQ(::GetConsoleOutputCP(), 850u) << "the console was left in another code page";
    // The console shows the characters themselves, those outside code page 850 too.
    const std::wstring screen = ConsoleScreen();
    EXPECT_NE(screen.find(L"unbekannte Option \u201e--gibt-es-nicht\u201c"), std::wstring::npos);
    EXPECT_NE(screen.find(L"\u201ekerbo-rte --help\u201c zeigt die Hilfe."), std::wstring::npos);
    ::SetConsoleOutputCP(before);
}

std::wstring InWide(const std::string& bytes, UINT codePage)
{
    const int size =
        ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return wide;
}

// `text` as cmd's own commands write it in `codePage`: what the page lacks
// as the system's conversion makes it.
std::string InCodePage(const std::wstring& text, UINT codePage)
{
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// A GPX whose one point lies off the map, in its third line.
const std::string kWrongGpx =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<wpt lat=\"48.1\" lon=\"190.5\"/>\n</gpx>\n";
const std::wstring kWrongGpxNote =
    L"falsch.gpx:3: L\u00e4nge \u201e190.5\u201c liegt nicht zwischen -180 und 180";

// Help and messages for a file or a pipe of a console are in the console's
// output code page, which cmd's more, type and find read; route text and GPX
// stay exactly their bytes.
TEST_F(KerboRte, MessagesForFilesAndPipesOfAConsoleAreInItsCodePage)
{
    if (!HaveConsole())
        GTEST_SKIP() << "no console here (Wine without a display); the test windows.console runs it with one";
    const UINT before = ::GetConsoleOutputCP();
    ASSERT_TRUE(::SetConsoleOutputCP(850));
    const Setup inConsole{.console = true};

    WriteBytes(Path("falsch.gpx"), kWrongGpx);
    const Outcome wrong = Run({"falsch.gpx"}, inConsole);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, InCodePage(kWrongGpxNote + L"\n", 850));
    EXPECT_NE(wrong.err.find("L\x84nge"), std::string::npos) << "\u00e4 is 0x84 in code page 850";

    const Outcome help = Run({"--help"}, inConsole);
    EXPECT_EQ(help.status, 0);
    const std::string helpText = MessageLines(help.out);
    EXPECT_EQ(helpText, InCodePage(InWide(cli::HelpText(), CP_UTF8), 850));
    EXPECT_NE(helpText.find("pr\x81"
                            "fen"),
              std::string::npos)
        << "\u00fc is 0x81 in code page 850";

    // A list's header in Windows-1252 and a GPX named after a list with an
    // umlaut: route text and GPX as on every system.
    WriteBytes(Path("liste.txt"), kList);
    EXPECT_EQ(Run({"-o", "-", "liste.txt"}, inConsole).out, kRoutes);
    WriteBytes(Path("M\xC3\xB6hne.txt"), kList);
    const Outcome gpx = Run({"--to=gpx", "-o", "-", "M\xC3\xB6hne.txt"}, inConsole);
    EXPECT_EQ(gpx.status, 0) << gpx.err;
    EXPECT_NE(gpx.out.find("<name>M\xC3\xB6hne</name>"), std::string::npos) << gpx.out;
    ::SetConsoleOutputCP(before);
}

// Without a console, as a program with its own pipes starts it: UTF-8.
TEST_F(KerboRte, MessagesWithoutAConsoleAreUtf8)
{
    // With a console of the test's own where there can be one: the program
    // still has none.
    HaveConsole();
    WriteBytes(Path("falsch.gpx"), kWrongGpx);
    const Outcome wrong = Run({"falsch.gpx"});
    EXPECT_EQ(wrong.err,
              "falsch.gpx:3: L\xC3\xA4nge \xE2\x80\x9E"
              "190.5\xE2\x80\x9C liegt nicht zwischen -180 und 180\n");
}

// What the user reads in a console under code page 850: help through a pipe
// into find, messages sent into a file and shown with type, and both
// streams into one file, as PowerShell's 2>&1 gathers them.
TEST_F(KerboRte, WhatAConsoleShowsOfHelpAndMessagesThroughFilesAndPipes)
{
    if (!HaveConsole())
        GTEST_SKIP() << "no console here (Wine without a display); the test windows.console runs it with one";
    const UINT before = ::GetConsoleOutputCP();
    ASSERT_TRUE(::SetConsoleOutputCP(850));
    WriteBytes(Path("falsch.gpx"), kWrongGpx);
    WriteBytes(Path("liste.txt"), "lat\tlon\n95,5\t11,5\n");
    const std::string program = "\"" + std::filesystem::absolute(KERBO_RTE).make_preferred().string() + "\"";
    WriteBytes(Path("zeigen.cmd"),
               "@echo off\r\n" + program + " --help | find \"Zeile\"\r\n" + program +
                   " falsch.gpx 2> fehler.txt\r\n"
                   "type fehler.txt\r\n" +
                   program +
                   " --check -o - liste.txt > alles.txt 2>&1\r\n"
                   "type alles.txt\r\n");
    WriteBytes(Path(".stdin"), "");
    const Launch launch{.program = "C:\\windows\\system32\\cmd.exe",
                        .arguments = {"/c", "zeigen.cmd"},
                        .folder = dir_,
                        .in = Path(".stdin"),
                        .out = {},
                        .err = {},
                        .console = true};
    EXPECT_EQ(RunProgram(launch), 0);
    const std::wstring screen = ConsoleScreen();
    // What the page lacks ("\u201e", "\u201c") shows as the system's
    // conversion makes it.
    const auto shown = [](const std::wstring& text) { return InWide(InCodePage(text, 850), 850); };
    for (const std::wstring& line :
         {std::wstring(L"erste Zeile ist die \u00dcberschrift"),
          std::wstring(L"umgewandelten Zeile pr\u00fcfen"),
          shown(kWrongGpxNote),
          shown(L"liste.txt:2: Breite \u201e95.5\u201c liegt nicht zwischen -90 und 90"),
          std::wstring(L"-|-|-|-|-|-|-|-|-|-|-|11.5|95.5|-|-|")})
        EXPECT_NE(screen.find(line), std::wstring::npos) << InCodePage(line, CP_UTF8);
    EXPECT_EQ(screen.find(L"\u251c"), std::wstring::npos) << "UTF-8 read in code page 850";
    ::SetConsoleOutputCP(before);
}

} // namespace
} // namespace kerbo::testing

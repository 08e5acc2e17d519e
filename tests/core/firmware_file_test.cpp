// Both firmware readers over one table of files.

#include "firmware_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One input text and what each reader must give for it. An empty error string means the reader
// accepted the file.
struct FileCase {
    const char* name;
    std::string text;
    Bytes configurator; // the bytes read, whether or not the file is refused
    std::string configuratorError;
    // Empty whenever the uploader refuses a character. When it is the frame structure that fails,
    // the bytes read are kept.
    Bytes uploader;
    std::string uploaderError;
};

// The configurator's messages add a Russian version after a blank line; the uploader's are English
// only.
const std::string kNoFirmware = "No firmware in this file.";
const std::string kNoFirmwareBilingual = "No firmware in this file.\n\nВ файле нет прошивки.";
const Bytes kTwoFrames = {0x00, 0x03, 0xAA, 0xBB, 0xCC, 0x00, 0x01, 0xDD};

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// 262144 bytes of image: frames of 65535 payload bytes and a last one that fills it exactly.
std::string FullImageText(bool oneByteMore) {
    std::string text;
    // Each frame costs payload + 2 bytes. From 262144, three frames of 65535 leave 65533, so the
    // fourth frame carries 65531 and left reaches exactly 0.
    std::size_t left = kConfiguratorImageLimit;
    while (left > 0) {
        const std::size_t payload = std::min<std::size_t>(65535, left - 2);
        // Four hex digits and the terminating NUL. %04zX writes 65535 as FFFF and 65531 as FFFB.
        char length[5];
        std::snprintf(length, sizeof length, "%04zX", payload);
        // Every payload byte is written as 5A with no separators, so both readers can take the
        // text.
        text += length + Repeat("5A", payload);
        left -= payload + 2;
    }
    // The extra 00 begins at offset 262144, where a new frame's length would start.
    return oneByteMore ? text + "00" : text;
}

} // namespace

TEST(FirmwareFile, BothReadersOverOneTableOfFiles) {
    // The configurator skips white space, reads a lone digit as a byte and stops at the first
    // other character, reporting its 1-based line and column. The uploader takes only unbroken
    // hexadecimal digits and quotes the first character it refuses. In "1 2 3" the bytes 01 02
    // form a length of 258 with only one byte after it.
    const FileCase cases[] = {
        {"two frames, digits only", "0003AABBCC0001DD", kTwoFrames, "", kTwoFrames, ""},
        {"lower case", "0003aabbcc0001dd", kTwoFrames, "", kTwoFrames, ""},
        {"white space between bytes",
         "00 03\tAA BB\r\nCC 00 01 DD\n",
         kTwoFrames,
         "",
         {},
         "'$ ' is not a valid integer value"},
        {"line end at the end",
         "0003AABBCC0001DD\n",
         kTwoFrames,
         "",
         {},
         "'$\n' is not a valid integer value"},
        {"single digits",
         "0 3 1 2 3",
         {0x00, 0x03, 0x01, 0x02, 0x03},
         "",
         {},
         "'$ ' is not a valid integer value"},
        {"single digits, not one frame",
         "1 2 3",
         {0x01, 0x02, 0x03},
         "The firmware file is damaged: the frame at byte 0 announces 258 bytes, but only 1 follow.\n\n"
         "Файл прошивки повреждён: кадр с байта 0 объявляет 258 байт, а за ним следует только 1.",
         {},
         "'$ ' is not a valid integer value"},
        // Frames that end where a stray character stands are not a whole firmware: nothing is sent.
        {"another character after whole frames",
         "0003AABBCC\r\nZZ\r\n0001DD\r\n",
         {0x00, 0x03, 0xAA, 0xBB, 0xCC},
         "The firmware file is damaged: line 2, column 1 holds \"Z\", which is not a hexadecimal digit. "
         "Nothing was sent.\n\n"
         "Файл прошивки повреждён: в строке 2, позиции 1 стоит \"Z\", а не шестнадцатеричная цифра. "
         "Ничего не отправлено.",
         {},
         "'$\r' is not a valid integer value"},
        {"a NUL between frames",
         std::string("0001DD\0"
                     "0001EE",
                     13),
         {0x00, 0x01, 0xDD},
         "The firmware file is damaged: line 1, column 7 holds character 0, which is not a hexadecimal "
         "digit. Nothing was sent.\n\n"
         "Файл прошивки повреждён: в строке 1, позиции 7 стоит символ 0, а не шестнадцатеричная цифра. "
         "Ничего не отправлено.",
         {},
         std::string("'$\0' is not a valid integer value", 33)},
        {"a semicolon between frames",
         "0001DD;0001EE",
         {0x00, 0x01, 0xDD},
         "The firmware file is damaged: line 1, column 7 holds \";\", which is not a hexadecimal digit. "
         "Nothing was sent.\n\n"
         "Файл прошивки повреждён: в строке 1, позиции 7 стоит \";\", а не шестнадцатеричная цифра. "
         "Ничего не отправлено.",
         {},
         "'$;' is not a valid integer value"},
        {"empty file", "", {}, kNoFirmwareBilingual, {}, kNoFirmware},
        {"not hexadecimal from the start",
         "new firmware",
         {},
         kNoFirmwareBilingual,
         {},
         "'$n' is not a valid integer value"},
        // The configurator reads the last digit as a byte of its own.
        {"odd digit count",
         "0003AABBCC0001D",
         {0x00, 0x03, 0xAA, 0xBB, 0xCC, 0x00, 0x01, 0x0D},
         "",
         {},
         "The firmware file has an odd number of digits: its last byte is incomplete."},
        {"frame longer than the image",
         "0005AABB",
         {0x00, 0x05, 0xAA, 0xBB},
         "The firmware file is damaged: the frame at byte 0 announces 5 bytes, but only 2 follow.\n\n"
         "Файл прошивки повреждён: кадр с байта 0 объявляет 5 байт, а за ним следует только 2.",
         {0x00, 0x05, 0xAA, 0xBB},
         "The firmware file is damaged: the frame at byte 0 announces 5 bytes, but only 2 follow."},
        {"image ends inside a length",
         "0001AA00",
         {0x00, 0x01, 0xAA, 0x00},
         "The firmware file is damaged: it ends inside the length of the frame at byte 3.\n\n"
         "Файл прошивки повреждён: он обрывается внутри длины кадра с байта 3.",
         {0x00, 0x01, 0xAA, 0x00},
         "The firmware file is damaged: it ends inside the length of the frame at byte 3."},
    };
    // The NUL row builds its text and its uploader error with explicit lengths, 6 + 1 + 6 = 13 and
    // 33, because a plain literal would end at the NUL.
    for (const FileCase& c : cases) {
        const FirmwareRead configurator = readConfiguratorFirmware(c.text);
        EXPECT_EQ(configurator.error, c.configuratorError) << c.name;
        EXPECT_EQ(configurator.image, c.configurator) << c.name;
        // Both readers get the same text, so each row shows how they differ on one file.
        const FirmwareRead uploader = readUploaderFirmware(c.text);
        EXPECT_EQ(uploader.error, c.uploaderError) << c.name;
        EXPECT_EQ(uploader.image, c.uploader) << c.name;
    }
}

TEST(FirmwareFile, TheConfiguratorHasRoomFor262144BytesTheUploaderHasNoLimit) {
    const std::string full = FullImageText(false);
    // The same checks run on both readers' results: no error and exactly kConfiguratorImageLimit
    // bytes.
    for (const FirmwareRead& read : {readConfiguratorFirmware(full), readUploaderFirmware(full)}) {
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.image.size(), kConfiguratorImageLimit);
    }
    // The configurator reports the size, not the broken frame that the extra byte also starts.
    const std::string over = FullImageText(true);
    EXPECT_EQ(
        readConfiguratorFirmware(over).error,
        "The firmware file holds more than 262144 bytes.\n\nФайл прошивки содержит больше 262144 байт.");
    // One byte more is past the uploader's last frame, not past a limit.
    EXPECT_EQ(readUploaderFirmware(over).error,
              "The firmware file is damaged: it ends inside the length of the frame at byte 262144.");
}

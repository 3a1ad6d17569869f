// Small opening-book files for the tests, written the way book files store
// their records: 16 bytes each (key, move, weight, two learning fields), every
// number big-endian. Each BookFiles object writes into a directory of its own
// and removes its files and the directory when it goes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

struct BookRecord {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

// Book promotion codes, in bits 12-14 of a book move.
constexpr int BOOK_KNIGHT = 1;
constexpr int BOOK_BISHOP = 2;
constexpr int BOOK_ROOK = 3;
constexpr int BOOK_QUEEN = 4;

// A book move from coordinates such as "e2e4": origin in bits 6-11,
// destination in bits 0-5, the promotion code above them.
inline uint16_t bookMove(std::string_view text, int promotionCode = 0) {
    const int from = (text[1] - '1') * 8 + (text[0] - 'a');
    const int to = (text[3] - '1') * 8 + (text[2] - 'a');
    return static_cast<uint16_t>(promotionCode << 12 | from << 6 | to);
}

inline std::string bookBytes(const std::vector<BookRecord>& records) {
    std::string bytes;
    auto append = [&bytes](uint64_t value, int byteCount) {
        for (int i = byteCount - 1; i >= 0; --i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    for (const BookRecord& record : records) {
        append(record.key, 8);
        append(record.move, 2);
        append(record.weight, 2);
        append(0, 4);
    }
    return bytes;
}

class BookFiles {
public:
    BookFiles() {
        char pattern[] = "/tmp/book_files_XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        directory_ = pattern;
    }
    ~BookFiles() {
        for (const std::string& path : written_) std::remove(path.c_str());
        rmdir(directory_.c_str());
    }
    BookFiles(const BookFiles&) = delete;
    BookFiles& operator=(const BookFiles&) = delete;

    // Writes (or rewrites) the named file with the records and any trailing
    // bytes, and returns its path.
    std::string write(const std::string& name, const std::vector<BookRecord>& records,
                      const std::string& trailing = "") {
        std::string path = pathOf(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bookBytes(records) + trailing;
        written_.push_back(path);
        return path;
    }
    std::string pathOf(const std::string& name) const { return directory_ + "/" + name; }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    std::vector<std::string> written_;
};

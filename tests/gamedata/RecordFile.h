// A record written by the generator, put in a temporary application folder so that the game's own reader can
// read it back (the gamedata tests have their own Bytes, so they do without the io tests' folder helper).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Shell.h"
#include "formats/ByteWriter.h"
#include "io/LZMAFile.h"

class RecordFile {
public:
    explicit RecordFile(const Bytes& bytes) {
        char pattern[] = "/tmp/z5-record-XXXXXX";
        const char* dir = mkdtemp(pattern);
        m_folder = dir != nullptr ? dir : "";
        m_saved = _thePath;
        _thePath = m_folder.data();
        if (std::FILE* f = std::fopen((m_folder + "/record.bin").c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        m_file.reset(LZMAFile::Open("record.bin"));
    }
    ~RecordFile() {
        m_file.reset();
        _thePath = m_saved;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    LZMAFile* File() const { return m_file.get(); }

private:
    std::string m_folder;
    char* m_saved = nullptr;
    std::unique_ptr<LZMAFile> m_file;
};

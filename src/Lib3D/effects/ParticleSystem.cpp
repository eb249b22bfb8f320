#include "Lib3D/effects/ParticleSystem.h"

#include <cstdio>
#include <new>

#include "Lib3D/render/TexturesLibrary.h"
#include "io/LZMAFile.h"

namespace {

// Where loaded words come from when it is not the file word of the same number.
constexpr int k_FileWordAlphaEnd = 13;     // loaded word 12
constexpr int k_FileWordAlphaMid = 12;     // loaded word 13
constexpr int k_FileWordTexture = 14;      // loaded word 27
constexpr int k_FileWordColourFirst = 15;  // loaded words 14 to 26 take file words 15 to 27
constexpr int k_TexNeededBit = 1;

int FileWordOf(int word) {
    if (word == PW_ALPHA_END) return k_FileWordAlphaEnd;
    if (word == PW_ALPHA_MID_FRAME) return k_FileWordAlphaMid;
    if (word == PW_TEXTURE) return k_FileWordTexture;
    if (word >= PW_COLOR_START && word <= PW_COLOR_MID_FRAME) return word - PW_COLOR_START + k_FileWordColourFirst;
    return word;
}

}  // namespace

bool ParticleParameters::IsFloatWord(int word) {
    return word == PW_HEADING || word == PW_ELEVATION || (word >= PW_QUAD_OFFSET && word < PW_QUAD_OFFSET + 3);
}

ParticleParameters& ParticleParameters::operator=(const int32_t* fileWords) {
    for (int word = 0; word < k_ParticleWords; ++word) {
        const int32_t v = fileWords[FileWordOf(word)];
        if (IsFloatWord(word)) {
            m_words[word].f = static_cast<float>(v);
        } else {
            m_words[word].i = v;
        }
    }
    return *this;
}

int ParticleSystem::Load(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short, bool,
                         int bodyLength, unsigned short) {
    // The count byte is signed on purpose: 0xFF is −1, an object without blocks.
    int count = file->readChar();  // NOLINT(bugprone-signed-char-misuse)
    // The object holds five blocks; a larger count reads the first five.
    if (count > k_ParticleSystemMaxBlocks) {
        count = k_ParticleSystemMaxBlocks;
    }
    if (count <= 0) {
        m_nBlockCount = count;
        return 0;
    }
    if (bodyLength < 1 + count * k_ParticleBlockBytes) {
        std::fprintf(stderr, "Particle system: a record of %d bytes cannot hold its %d blocks\n", bodyLength, count);
        return k_ParticleSystemBadRecord;
    }
    m_nBlockCount = count;
    int32_t words[k_ParticleWords] = {};
    for (int k = 0; k < count; ++k) {
        for (int32_t& w : words) {
            w = file->readInt();
        }
        m_blocks[static_cast<size_t>(k)] = words;
        if (g_pTexLib != nullptr) {
            g_pTexLib->SetTexFlags(static_cast<uint16_t>(words[k_FileWordTexture]), k_TexNeededBit, 0);
        }
    }
    return 0;
}

CAniObj* MakeParticleSystem() { return new (std::nothrow) ParticleSystem(); }

// The host's core base class.
#include <stdexcept>
#include <string>

#include "host/OrvCore.h"

namespace OrvRT {

// The data pointer and size must agree: a non-zero size without data is refused with
// std::logic_error, while no data with a zero size leaves data_ empty.
Orv_Core::Orv_Core(uint32_t handle, ORV_CORE_REF ref, ORV_CORE_INFO info, const uint8_t* data,
                   uint32_t dataSize)
    : handle_(handle), ref_(ref), info_(info) {
    if (data == nullptr && dataSize != 0) {
        throw std::logic_error("Orv_Core: " + std::to_string(dataSize) +
                               " data bytes given without data.");
    }
    // The dataSize bytes from data are taken into data_ here.
    if (data != nullptr) data_.assign(data, data + dataSize);
}

Orv_Core::~Orv_Core() = default;

// The base class accepts any status word.
bool Orv_Core::initFromStatusWord(uint32_t /*statusWord*/) { return true; }

// The base class never reports being an OrvNebu slave, so OrvNebu_terminate leaves such a core in
// the list.
bool Orv_Core::isOrvNebuSlave() { return false; }

}  // namespace OrvRT

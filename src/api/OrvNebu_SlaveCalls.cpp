// Exported calls on slaves: identity, creation and removal of slave objects, named registers,
// and raw runs of bus words as hexadecimal text.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/OrvNebu_Frame.h"
#include "base/Orv_AbortException.h"
#include "host/OrvCore.h"
#include "host/OrvUtil.h"
#include "orvnebu/orvnebu.h"
#include "slave/OrvNebu_Slave.h"
#include "slave/OrvNebu_SlaveFactory.h"
#include "transceiver/OrvNebu_TransceiverClasses.h"

using namespace OrvRT;

namespace {

// The eight identification words sit at the top of a slave's address space; OrvNebu_getSlaveInfo
// reads them in one burst.
constexpr uint32_t SLAVE_ID_ADDRESS = 0x1FFF0;
constexpr uint32_t SLAVE_ID_WORDS = 8;
// 4 characters per word and a terminating zero must stay countable in 32 bits.
bool textFits(uint32_t size) { return uint64_t{size} * 4u + 1u <= UINT32_MAX; }

std::string dec(uint32_t value) { return std::to_string(value); }

// The prefix shared by the slave error messages below.
std::string slaveText(const ORV_SLAVE_REF& ref) {
    return "Device:" + dec(ref.device) + ", user chain number:" + dec(ref.userChain) +
           ", slave index:" + dec(ref.slaveIndex);
}

// handle must be non-null and point to a live Orv_HashMapCStr; callers check it, or pass a map
// they created themselves, before calling this.
Orv_HashMapCStr& mapOf(ORV_HASHMAP_HANDLE* handle) {
    return *static_cast<Orv_HashMapCStr*>(*handle);
}

// Accepts slaveIndex only if it equals one of the handles the bus reports for this chain; with a
// count of zero a null array is passed, and the call always throws.
void validateSlaveIndex(uint32_t handle, const ORV_SLAVE_REF& ref) {
    const OrvNebu_TransactionPtr bus = busOf(handle, ref.device, ref.userChain);
    const uint32_t count = bus->getSlaveCount(handle, ref.device, ref.userChain);
    std::vector<uint32_t> handles(count, 0);
    bus->getSlaveHandles(handle, ref.device, ref.userChain, count != 0 ? handles.data() : nullptr,
                         count);
    for (uint32_t h : handles) {
        if (h == ref.slaveIndex) return;
    }
    throw std::logic_error(slaveText(ref) + ", does not have a valid OrvNebu slave index.\n");
}

// Lets a unique_ptr free the info map through the container's own delete call, also on the way out
// of a throw.
struct MapDeleter {
    void operator()(void* map) const { OrvContainer_hashmapCStr_delete(map); }
};

}  // namespace

extern "C" {

// Each word becomes a decimal string; cg and eda versions are split into a high-byte major and a
// low-byte minor. Example: w[3] = 0x0203 gives cg_ver "2.3", cg_ver.major "2", cg_ver.minor "3".
// Word 6 is read but stored nowhere.
ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_getSlaveInfo(uint32_t handle, ORV_SLAVE_REF slaveRef,
                                                       ORV_HASHMAP_HANDLE* slaveInfoHash) {
    return lockedFrame(handle, [&] {
        checkArgument(slaveInfoHash != nullptr && *slaveInfoHash != nullptr,
                      "OrvNebu_getSlaveInfo() argument checking failed:slaveInfoHash != 0");
        const OrvNebu_TransactionPtr bus = busOf(handle, slaveRef.device, slaveRef.userChain);
        uint32_t w[SLAVE_ID_WORDS] = {0, 0, 0, 0, 0, 0, 0, 0};
        bus->burstSlaveRead(handle, slaveRef, SLAVE_ID_ADDRESS, 1, w, SLAVE_ID_WORDS, nullptr);
        Orv_HashMapCStr& info = mapOf(slaveInfoHash);
        info["slave_type"] = dec(w[0]);
        info["orv_drv_ver"] = dec(w[1]);
        info["core_type"] = dec(w[2]);
        info["cg_ver"] = dec(w[3] >> 8) + "." + dec(w[3] & 0xFF);
        info["cg_ver.major"] = dec(w[3] >> 8);
        info["cg_ver.minor"] = dec(w[3] & 0xFF);
        info["cg_alpha_ver"] = dec(w[4]);
        info["eda_ver"] = dec(w[5] >> 8) + "." + dec(w[5] & 0xFF);
        info["eda_ver.major"] = dec(w[5] >> 8);
        info["eda_ver.minor"] = dec(w[5] & 0xFF);
        info["next_slave"] = dec(w[7]);
    });
}

// Only a core that reports being an OrvNebu slave is removed; any other core at that position, or
// none, is left as it is.
ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_terminate(uint32_t handle, ORV_SLAVE_REF slaveRef) {
    return unlockedFrame(handle, [&] {
        Orv_Core* core = Orv_CoreList::getSlave(handle, &slaveRef);
        if (core != nullptr && core->isOrvNebuSlave()) Orv_CoreList::removeCore(handle, &core);
    });
}

ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_initialize(uint32_t handle, ORV_SLAVE_REF slaveRef) {
    return lockedFrame(handle, [&] {
        // The index is checked before anything is removed, so an unknown index leaves an existing
        // core in place.
        validateSlaveIndex(handle, slaveRef);

        Orv_Core* old = Orv_CoreList::getSlave(handle, &slaveRef);
        // Whatever sits at the position goes first: an OrvNebu slave through OrvNebu_terminate,
        // any other core through removeCore directly.
        if (old != nullptr) {
            if (old->isOrvNebuSlave()) {
                OrvNebu_terminate(handle, slaveRef);
            } else {
                Orv_CoreList::removeCore(handle, &old);
            }
        }

        OrvNebu_Slave* slave = nullptr;
        {
            // The map lives only for this block; it is freed once the factory has used it, or if
            // the identity read or create throws.
            std::unique_ptr<void, MapDeleter> info(OrvContainer_hashmapCStr_new());
            ORV_HASHMAP_HANDLE infoHandle = info.get();
            // A failed identity read is reported as a core that is not an OrvNebu slave.
            if (OrvNebu_getSlaveInfo(handle, slaveRef, &infoHandle) != ORVNEBU_OK) {
                throw std::logic_error(slaveText(slaveRef) +
                                       ", is not a valid OrvNebu Slave core.");
            }
            slave = OrvNebu_SlaveFactory::create(handle, slaveRef, mapOf(&infoHandle),
                                                 OrvNebu_TransceiverClasses::slaveClasses());
        }
        // The slave's init has reported why it failed; the call must not look successful.
        if (slave == nullptr) throw Orv_AbortException();
        // The slave joins the core list only once create has returned it.
        Orv_CoreList::addCore(handle, slave);
    });
}

ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_getRegisters(uint32_t handle, ORV_SLAVE_REF slaveRef,
                                                       ORV_HASHMAP_HANDLE* registers) {
    return lockedFrame(handle, [&] {
        // The slave is resolved before the map is checked, so an unknown slave is reported ahead
        // of a null map.
        OrvNebu_Slave& slave = resolveSlave(handle, slaveRef);
        checkArgument(registers != nullptr && *registers != nullptr,
                      "OrvNebu_getRegisters() argument checking failed:(registers != 0)");
        slave.getRegisters(handle, slaveRef, &mapOf(registers));
    });
}

ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_setRegisters(uint32_t handle, ORV_SLAVE_REF slaveRef,
                                                       ORV_HASHMAP_HANDLE* registers) {
    return lockedFrame(handle, [&] {
        OrvNebu_Slave& slave = resolveSlave(handle, slaveRef);
        checkArgument(registers != nullptr && *registers != nullptr,
                      "OrvNebu_setRegisters() argument checking failed:(registers != 0)");
        slave.setRegisters(handle, slaveRef, &mapOf(registers));
    });
}

ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_read(uint32_t handle, ORV_SLAVE_REF slaveRef,
                                               uint32_t address, uint32_t size, char* data) {
    // innerRc carries the read call's code out of the lambda; a non-OK code from the frame itself
    // takes precedence in the return.
    uint32_t innerRc = ORVNEBU_OK;
    uint32_t rc = lockedFrame(handle, [&] {
        checkArgument(data != nullptr && size != 0,
                      "OrvNebu_read() argument checking failed:(data != 0) && (size != 0)");
        // data must hold size*4+1 characters, four hex digits per word plus the terminator;
        // textFits keeps that count within 32 bits.
        checkArgument(textFits(size),
                      "OrvNebu_read() argument checking failed:size*4+1 overflows 32 bits");
        std::vector<uint32_t> words(size, 0);
        // One word goes through a single read; more words go through a burst with address step 1.
        if (size == 1) {
            innerRc = OrvNebu_singleSlaveRead(handle, slaveRef, address, &words[0], nullptr);
        } else {
            innerRc =
                OrvNebu_burstSlaveRead(handle, slaveRef, address, 1, words.data(), size, nullptr);
        }
        static const char* const DIGITS = "0123456789ABCDEF";
        char* out = data;
        // Words are written from last to first, so the text reads as one number with the highest
        // address leftmost. Only the low 16 bits of each word appear. Example: words {0x1234,
        // 0xABCD} give "ABCD1234".
        for (uint32_t i = size; i-- > 0;) {
            const uint32_t w = words[i];
            *out++ = DIGITS[(w >> 12) & 0xF];
            *out++ = DIGITS[(w >> 8) & 0xF];
            *out++ = DIGITS[(w >> 4) & 0xF];
            *out++ = DIGITS[w & 0xF];
        }
        *out = '\0';
    });
    return rc != ORVNEBU_OK ? rc : innerRc;
}

ORVNEBU_API uint32_t ORVNEBU_CALL OrvNebu_write(uint32_t handle, ORV_SLAVE_REF slaveRef,
                                                uint32_t address, uint32_t size, const char* data) {
    uint32_t innerRc = ORVNEBU_OK;
    uint32_t rc = lockedFrame(handle, [&] {
        checkArgument(data != nullptr && size != 0,
                      "OrvNebu_write() argument checking failed:(data != 0) && (size != 0)");
        checkArgument(textFits(size),
                      "OrvNebu_write() argument checking failed:size*4+1 overflows 32 bits");
        // The text must carry exactly four digits per word; a shorter or longer string is refused
        // before any conversion.
        checkArgument(std::strlen(data) == static_cast<uint64_t>(size) * 4u,
                      "OrvNebu_write() argument checking failed:strlen(data) == (size*4)");
        const uint32_t chars = size * 4u;
        // The host converts in place: the last two digits become byte 0.
        Orv_ByteBuffer bytes(chars + 1u, 0, 0);
        std::memcpy(bytes.ptr(), data, chars);
        bytes.hex2Bin(0, bytes.getSize() - 2u);
        const uint8_t* b = bytes.uPtr();
        std::vector<uint32_t> words(size, 0);
        for (uint32_t i = 0; i < size; ++i) {
            // Byte 2i is the low half and byte 2i+1 the high half of word i, so the last four
            // characters form word 0, matching OrvNebu_read. Example: "ABCD1234" gives words[0] =
            // 0x1234 and words[1] = 0xABCD.
            words[i] = static_cast<uint32_t>(b[2u * i + 1u]) * 256u + b[2u * i];
        }
        if (size == 1) {
            innerRc = OrvNebu_singleSlaveWrite(handle, slaveRef, address, words[0], nullptr);
        } else {
            innerRc =
                OrvNebu_burstSlaveWrite(handle, slaveRef, address, 1, words.data(), size, nullptr);
        }
    });
    // As in OrvNebu_read: a failing frame's code takes precedence over the write call's code.
    return rc != ORVNEBU_OK ? rc : innerRc;
}

}  // extern "C"

/*
 * Checks the text that names a Windows version, built from plain facts, so that any system can be
 * tested on any machine. Small builders fill an OsVersionFacts, and tables pair the facts and
 * options with the exact expected text, blanks included. The first test covers names and the order
 * of the optional parts, the second the editions of versions without a name. The last one checks
 * osVersionLookupsNeeded, which tells beforehand which further facts osVersionName would use; the
 * two functions must agree.
 */
#include "core/os_version_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Only the value 1 selects a workstation name. In the cases for version 6.1 the values 2, 3 and
// even 0 all give the server name.
constexpr std::uint8_t kWorkstation = 1;
constexpr std::uint8_t kDomainController = 2;
constexpr std::uint8_t kServer = 3;

// Every fact not set here keeps its default. The lookup test relies on that: a bare version(6, 1)
// counts as one whose service pack and build are unknown.
OsVersionFacts version(std::uint32_t major, std::uint32_t minor, std::uint8_t productType = kWorkstation) {
    OsVersionFacts facts;
    facts.major = major;
    facts.minor = minor;
    facts.productType = productType;
    return facts;
}

// "获取失败，请检查版本:" in GBK.
const std::string kFailurePrefix =
    "\xBB\xF1\xC8\xA1\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB0\xE6\xB1\xBE:";

// The texts are compared as bytes, so an expected failure text must hold its Chinese part in GBK,
// not in UTF-8. The label only appears in the message of a failed case.
struct NameCase {
    const char* label;
    OsVersionFacts facts;
    OsVersionOptions options;
    std::string expected;
};

// Version 5.2 is shared by several products, told apart by these four facts. The first rule that
// fits wins: the R2 metric, the storage suite, the home server suite, then a workstation on AMD64,
// which is XP x64; whatever is left is Server 2003. So a workstation on AMD64 with the home server
// bit is still "Windows Home Server".
OsVersionFacts with52(std::uint8_t productType, std::uint16_t suite, int serverR2, std::uint16_t architecture) {
    OsVersionFacts facts = version(5, 2, productType);
    facts.suiteMask = suite;
    facts.serverR2Metric = serverR2;
    facts.processorArchitecture = architecture;
    return facts;
}

// For versions 5.0 and 5.1, whose edition comes from the suite bits. With both the datacenter and
// the enterprise bit set, datacenter wins; a Windows 2000 workstation is Professional whatever its
// bits.
OsVersionFacts suited(std::uint32_t minor, std::uint8_t productType, std::uint16_t suite) {
    OsVersionFacts facts = version(5, minor, productType);
    facts.suiteMask = suite;
    return facts;
}

// Service pack and build each have two sources, the version record and the registry. The
// registry's text counts only when the record has none: an empty service pack or a build of 0. A
// record text of one or two bytes is dropped, yet it still keeps the registry's from being used,
// so "SP" with "Service Pack 1" in the registry shows no service pack.
OsVersionFacts windows7Detail(std::int16_t build, std::string servicePack, std::string registryCsd,
                              std::string registryBuild) {
    OsVersionFacts facts = version(6, 1);
    facts.build = build;
    facts.servicePack = std::move(servicePack);
    facts.registryCsdVersion = std::move(registryCsd);
    facts.registryCurrentBuild = std::move(registryBuild);
    return facts;
}

// Works on a copy and sets both values, so leaving out the last argument makes the system 32-bit
// even if the facts passed in said otherwise. Some cases pass a build of 0 merely to set the
// width.
OsVersionFacts withBuild(OsVersionFacts facts, std::int16_t build, bool is64Bit = false) {
    facts.build = build;
    facts.is64BitWindows = is64Bit;
    return facts;
}

// The suites are single bits and can be combined, as in kStorage | kHomeServer, which is 0xA000.
// The architectures kAmd64 and kX86 are whole values and must not be combined.
constexpr std::uint16_t kStorage = 0x2000, kHomeServer = 0x8000, kAmd64 = 9, kX86 = 0;
constexpr std::uint16_t kEnterprise = 0x2, kDatacenter = 0x80, kPersonal = 0x200;
constexpr OsVersionOptions kBare{};
constexpr OsVersionOptions kEdition{.withEdition = true};
constexpr OsVersionOptions kServicePack{.withServicePack = true};
constexpr OsVersionOptions kBuild{.withBuild = true};
// Designated initializers must follow the order in which the members are declared, so these cannot
// be swaped freely.
constexpr OsVersionOptions kDetail{.withServicePack = true, .withBuild = true};
constexpr OsVersionOptions kArchitecture{.withArchitecture = true};
// Given by position, which is harmless while all four are true. An option added later would keep
// its default here and has to be added by hand.
constexpr OsVersionOptions kAll{true, true, true, true};

}  // namespace

// The parts follow in a fixed order: name, edition, architecture, then one bracket for service
// pack and build. Each part brings its own leading blank, and the edition brings it even when it
// is empty. So Windows 10 with all options gives "Windows 10", a blank, " x64" and "
// (Build:19045)", with two blanks before x64. Code that trims or joins the parts differently
// breaks these cases.
TEST(OsVersionName, NamesFollowTheVersionTableAndTheOptions) {
    // The build plays no part in the name: 22631 still reads as "Windows 10", because the version
    // numbers are 10.0.
    OsVersionFacts windows11 = version(10, 0);
    windows11.build = 22631;
    OsVersionFacts xp = withBuild(version(5, 1), 2600);
    xp.servicePack = "Service Pack 3";
    // Version 11.0 has no name, so its text starts with the blank of the edition: " Professional
    // x64 (Build:30000)".
    OsVersionFacts future = withBuild(version(11, 0), 30000, true);
    future.productInfoType = 0x30;
    // This and the next one carry a product type that must have no effect, since versions 6.1 and
    // 10.0 have a name of their own.
    OsVersionFacts windows7WithProductType = version(6, 1);
    windows7WithProductType.productInfoType = 0x30;
    OsVersionFacts windows10WithProductType = version(10, 0);
    windows10WithProductType.productInfoType = 0x30;

    // Two kinds of unknown version differ here: 4.0, 4.90, 5.3 and 0.0 give the failure text with
    // the number, while 6.4, 7.0, 10.1 and 11.0 give an empty name. The build is a signed 16-bit
    // number, so 60000 becomes 60000 - 65536 = -5536 in the text. Server 2003 ends in a comma and
    // a blank, and asking for the edition adds a second blank.
    const std::vector<NameCase> cases = {
        // The bare name, from the version numbers and the product type.
        {"10.0 workstation", version(10, 0), kBare, "Windows 10"},
        {"Windows 11 reports 10.0", windows11, kBare, "Windows 10"},
        {"10.0 server (2016/2019/2022)", version(10, 0, kServer), kBare, "Windows Server 2016"},
        {"10.0 domain controller", version(10, 0, kDomainController), kBare, "Windows Server 2016"},
        {"10.1", version(10, 1), kBare, ""},
        {"6.0 workstation", version(6, 0), kBare, "Windows Vista"},
        {"6.0 server", version(6, 0, kServer), kBare, "Windows Server 2008"},
        {"6.1 workstation", version(6, 1), kBare, "Windows 7"},
        {"6.1 server", version(6, 1, kServer), kBare, "Windows Server 2008 R2"},
        {"6.1 domain controller", version(6, 1, kDomainController), kBare, "Windows Server 2008 R2"},
        {"6.2 workstation", version(6, 2), kBare, "Windows 8"},
        {"6.2 server", version(6, 2, kServer), kBare, "Windows Server 2012"},
        {"6.3 workstation", version(6, 3), kBare, "Windows 8.1"},
        {"6.3 server", version(6, 3, kServer), kBare, "Windows Server 2012 R2"},
        {"6.4", version(6, 4), kBare, ""},
        {"6.1 with product type 0", version(6, 1, 0), kBare, "Windows Server 2008 R2"},
        {"5.0", version(5, 0, kServer), kBare, "Windows 2000"},
        {"5.1", version(5, 1), kBare, "Windows XP"},
        {"4.10", version(4, 10), kBare, "Windows 98"},
        {"7.0 has no name", version(7, 0), kBare, ""},
        {"11.0 has no name", version(11, 0), kBare, ""},
        {"4.0", version(4, 0), kBare, kFailurePrefix + "4.0"},
        {"4.90", version(4, 90), kBare, kFailurePrefix + "4.90"},
        {"5.3", version(5, 3), kBare, kFailurePrefix + "5.3"},
        {"0.0 (nothing reported)", version(0, 0), kBare, kFailurePrefix + "0.0"},

        // Version 5.2: the rules apply in order.
        {"R2 metric beats every suite", with52(kServer, kStorage | kHomeServer, 1, kAmd64), kBare,
         "Windows Server 2003 R2, "},
        {"R2 metric on a workstation", with52(kWorkstation, 0, 1, kAmd64), kBare, "Windows Server 2003 R2, "},
        {"storage beats home server", with52(kServer, kStorage | kHomeServer, 0, kX86), kBare,
         "Windows Storage Server 2003"},
        {"home server", with52(kServer, kHomeServer, 0, kX86), kBare, "Windows Home Server"},
        {"home server beats XP x64", with52(kWorkstation, kHomeServer, 0, kAmd64), kBare, "Windows Home Server"},
        {"XP x64: workstation on AMD64", with52(kWorkstation, 0, 0, kAmd64), kBare,
         "Windows XP Professional x64 Edition"},
        {"workstation on x86", with52(kWorkstation, 0, 0, kX86), kBare, "Windows Server 2003, "},
        {"server on AMD64", with52(kServer, 0, 0, kAmd64), kBare, "Windows Server 2003, "},
        {"Itanium workstation", with52(kWorkstation, 0, 0, 6), kBare, "Windows Server 2003, "},

        // Editions of Windows 2000 and XP from the suite; a lone blank for the others.
        {"2000 workstation ignores suites", suited(0, kWorkstation, kDatacenter), kEdition, "Windows 2000 Professional"},
        {"2000 datacenter beats enterprise", suited(0, kServer, kDatacenter | kEnterprise), kEdition,
         "Windows 2000 Datacenter Server"},
        {"2000 enterprise", suited(0, kDomainController, kEnterprise), kEdition, "Windows 2000 Advanced Server"},
        {"2000 plain server", suited(0, kServer, 0), kEdition, "Windows 2000 Server"},
        {"XP personal", suited(1, kWorkstation, kPersonal), kEdition, "Windows XP Home Edition"},
        {"XP otherwise", suited(1, kWorkstation, kEnterprise), kEdition, "Windows XP Professional"},
        {"5.2 has no edition", with52(kServer, 0, 0, 0), kEdition, "Windows Server 2003,  "},
        {"Windows 7: a lone blank", version(6, 1), kEdition, "Windows 7 "},
        {"Windows 98: a lone blank", version(4, 10), kEdition, "Windows 98 "},
        {"failure text: a lone blank", version(3, 51), kEdition, kFailurePrefix + "3.51 "},
        // The product type never names versions 6 and 10.
        {"6.1 with a product type", windows7WithProductType, kEdition, "Windows 7 "},
        {"10.0 with a product type", windows10WithProductType, kEdition, "Windows 10 "},

        // The architecture follows the width of Windows; the edition's blank stays.
        {"32-bit Windows 7", version(6, 1), kArchitecture, "Windows 7 x86"},
        {"64-bit Windows 7", withBuild(version(6, 1), 0, true), kArchitecture, "Windows 7 x64"},
        {"64-bit Windows 7 with the edition", withBuild(version(6, 1), 0, true),
         {.withEdition = true, .withArchitecture = true}, "Windows 7  x64"},
        {"XP with the edition", version(5, 1), {.withEdition = true, .withArchitecture = true},
         "Windows XP Professional x86"},

        // Service pack and build share one bracket.
        {"build alone", windows7Detail(7601, "", "", ""), kBuild, "Windows 7 (Build:7601)"},
        {"build 0 reads the registry", windows7Detail(0, "", "", "19045"), kBuild, "Windows 7 (Build:19045)"},
        {"build 0, registry value absent", windows7Detail(0, "", "", ""), kBuild, "Windows 7 (Build:)"},
        {"registry build ignored when the number is known", windows7Detail(7601, "", "", "9999"), kBuild,
         "Windows 7 (Build:7601)"},
        {"build above 32767 reads as negative", windows7Detail(static_cast<std::int16_t>(60000), "", "", ""), kBuild,
         "Windows 7 (Build:-5536)"},
        {"service pack alone", windows7Detail(7601, "Service Pack 1", "", ""), kServicePack,
         "Windows 7 (Service Pack 1)"},
        {"service pack from the registry", windows7Detail(7601, "", "Service Pack 2", ""), kServicePack,
         "Windows 7 (Service Pack 2)"},
        {"record's service pack beats the registry", windows7Detail(7601, "Service Pack 1", "Service Pack 9", ""),
         kServicePack, "Windows 7 (Service Pack 1)"},
        {"2-byte service pack dropped", windows7Detail(7601, "SP", "", ""), kServicePack, "Windows 7"},
        {"1-byte service pack dropped", windows7Detail(7601, "1", "", ""), kServicePack, "Windows 7"},
        {"short record text does not fall back to the registry", windows7Detail(7601, "SP", "Service Pack 1", ""),
         kServicePack, "Windows 7"},
        {"3-byte service pack kept", windows7Detail(7601, "SP1", "", ""), kServicePack, "Windows 7 (SP1)"},
        {"no service pack anywhere", windows7Detail(7601, "", "", ""), kServicePack, "Windows 7"},
        {"both", windows7Detail(7601, "Service Pack 1", "", ""), kDetail, "Windows 7 (Service Pack 1,Build:7601)"},
        {"both, service pack dropped", windows7Detail(7601, "SP", "", ""), kDetail, "Windows 7 (Build:7601)"},
        {"both from the registry", windows7Detail(0, "", "Service Pack 1", "7601"), kDetail,
         "Windows 7 (Service Pack 1,Build:7601)"},

        // Everything at once, in its order; the failure text keeps the options after it.
        {"XP, all options", xp, kAll, "Windows XP Professional x86 (Service Pack 3,Build:2600)"},
        {"an unnamed version, all options", future, kAll, " Professional x64 (Build:30000)"},
        {"Windows 10, all options", withBuild(version(10, 0), 19045, true), kAll, "Windows 10  x64 (Build:19045)"},
        {"failure text with options", withBuild(version(4, 0), 1381), {.withArchitecture = true, .withBuild = true},
         kFailurePrefix + "4.0 x86 (Build:1381)"},
    };
    // The trace names the case in a failure, as all of them share the one comparison below.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(osVersionName(c.facts, c.options), c.expected);
    }
}

// Editions are looked up by product type only for versions without a name. Types with no edition,
// such as 5, 24, 26 and 0x31, must give empty text, and so must 0 and a value far beyond the
// table.
TEST(OsVersionName, EditionOfUnnamedVersionsComesFromTheProductType) {
    struct ProductCase {
        std::uint32_t productType;
        const char* edition;
    };
    const std::vector<ProductCase> cases = {
        {1, "Ultimate Edition"},
        {2, "Home Basic Edition"},
        {3, "Home Premium Edition"},
        {4, "Enterprise Edition"},
        {5, ""},
        {6, "Business Edition"},
        {7, "Standard"},
        {8, "Datacenter Edition"},
        {9, "Small Business Server"},
        {10, "Enterprise Edition"},
        {11, "Starter Edition"},
        {12, "Datacenter Edition (core installation)"},
        {13, "Standard Edition (core installation)"},
        {14, "Enterprise Edition (core installation)"},
        {15, "Enterprise Edition for Itanium-based Systems"},
        {16, "Business N"},
        {17, "Web Server (full installation)"},
        {18, "HPC Edition"},
        {19, "Windows Storage Server 2008 R2 Essentials"},
        {20, "Storage Server Express"},
        {21, "Storage Server Standard"},
        {22, "Storage Server Workgroup"},
        {23, "Storage Server Enterprise"},
        {24, ""},
        {25, "Small Business Server Premium Edition"},
        {26, ""},
        {0x30, "Professional"},
        {0x31, ""},
        {0, ""},
        {0xABCDABCD, ""},
    };
    // Neither major version has a name, so the edition is all that is left of the text and can be
    // compared by itself.
    for (std::uint32_t major : {7u, 11u}) {
        for (const ProductCase& c : cases) {
            // The number is printed in decimal: 0x30 shows up as 48.
            SCOPED_TRACE("major " + std::to_string(major) + ", product type " + std::to_string(c.productType));
            OsVersionFacts facts = version(major, 0);
            facts.productInfoType = c.productType;
            // The blank before the edition stays even when the type has none, so type 5 gives " "
            // and not an empty string.
            EXPECT_EQ(osVersionName(facts, {.withEdition = true}), std::string(" ") + c.edition);
            // Without the option, the product type must leave no mark on the text at all.
            EXPECT_EQ(osVersionName(facts, {}), "");
        }
    }
}

// Each lookup depends on the options and on the facts already known. A registry value is wanted
// only if its part is asked for and the record lacks it; the product type only if the edition is
// asked for and the version has no name.
TEST(OsVersionName, LookupsAreAskedForOnlyWhenTheTextUsesThem) {
    struct LookupCase {
        const char* label;
        OsVersionFacts facts;
        OsVersionOptions options;
        bool productInfo, registryCsd, registryBuild;
    };
    // A record with both values filled in, so that even with all options on nothing is left to
    // look up.
    OsVersionFacts withServicePack = version(6, 1);
    withServicePack.servicePack = "Service Pack 1";
    withServicePack.build = 7601;
    const OsVersionOptions all{true, true, true, true};
    // Version 6.1 with all options needs both registry values but not the product type, because
    // its name is known. Version 5.0 needs none for its edition, which comes from the suite.
    const std::vector<LookupCase> cases = {
        {"no options", version(11, 0), {}, false, false, false},
        {"edition of a named version", version(10, 0), {.withEdition = true}, false, false, false},
        {"edition of an unnamed version", version(11, 0), {.withEdition = true}, true, false, false},
        {"edition of 7.0", version(7, 0), {.withEdition = true}, true, false, false},
        {"edition of 5.0 comes from the suite", version(5, 0), {.withEdition = true}, false, false, false},
        {"service pack known, build known", withServicePack, all, false, false, false},
        {"service pack and build unknown", version(6, 1), all, false, true, true},
        {"build unknown, only service pack asked", version(6, 1), {.withServicePack = true}, false, true, false},
        {"build unknown, only build asked", version(6, 1), {.withBuild = true}, false, false, true},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.label);
        // If this said no to a value that osVersionName then used, the text would be built without
        // it, as in "Windows 7 (Build:)". A rule changed in one function has to change in the
        // other.
        const OsVersionLookups lookups = osVersionLookupsNeeded(c.facts, c.options);
        EXPECT_EQ(lookups.productInfo, c.productInfo);
        EXPECT_EQ(lookups.registryCsdVersion, c.registryCsd);
        EXPECT_EQ(lookups.registryCurrentBuild, c.registryBuild);
    }
}

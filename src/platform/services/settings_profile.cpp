/*
 * Keeps settings as text in a QSettings INI file and converts them to and from numbers, flags and
 * colours. The typed setters end in set_string() and the typed getters start from raw_text(), so
 * locking and key building for values happen there. SettingsProfile::current() returns the profile
 * that a scoped object has installed, or else the user's own. The dialog position functions at the
 * end are plain users of current(). Two kinds of lock are in play: one per profile for its
 * QSettings, and one for the override pointer.
 */
#include "platform/services/settings_profile.h"
#include "platform/services/scoped_profile_file.h"

#include "platform/services/c_locale.h"
#include "platform/services/temporary_folder.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <charconv>
#include <mutex>

namespace services {

// The mutex is mutable so that const readers can lock it. It is not recursive: a method holding it
// must not call raw_text(), set_string() or another method that locks.
struct SettingsProfile::Impl {
    explicit Impl(const std::filesystem::path& file)
        : path(file), settings(QString::fromStdString(file.string()), QSettings::IniFormat)
    {}

    std::filesystem::path path;
    // QSettings is reentrant, not thread-safe: one object is shared by all
    // threads of the process, so every access takes the lock.
    mutable std::mutex mutex;
    QSettings settings;
};

namespace {

// QSettings takes "/" as the separator between group and key, so section "Setup" and name
// "Language" become "Setup/Language", stored as Language under [Setup].
QString key_of(std::string_view section, std::string_view name)
{
    QString key = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size()));
    key += u'/';
    key += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return key;
}

// Parses the whole text (surrounding blanks allowed) as an integer of type T.
template <typename T>
std::optional<T> parse_whole(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars accepts a leading minus for signed types but never a plus, so the plus is
    // removed by hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the end of the text rejects trailing characters: " 42 " gives 42, but "42x" and
    // "12.5" give nullopt. A value outside the range of T fails too, as does "-1" for an unsigned
    // type.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::mutex& override_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returns a reference to the pointer so that callers can both read and replace it, which they do
// under override_mutex(). The pointer owns nothing; the scoped object that set it owns the
// profile.
SettingsProfile*& override_profile()
{
    static SettingsProfile* profile = nullptr;
    return profile;
}

// The QSettings object here only supplies the file name and is gone on return; SettingsProfile
// opens the file through its own object.
std::filesystem::path user_profile_path()
{
    // The same file QSettings picks for the organization and application.
    const QSettings locator(QSettings::IniFormat, QSettings::UserScope, "Qvelmark", "Korvane");
    return std::filesystem::path(locator.fileName().toStdString());
}

}  // namespace

SettingsProfile::SettingsProfile(const std::filesystem::path& ini_file) : impl_(std::make_unique<Impl>(ini_file)) {}

SettingsProfile::~SettingsProfile() = default;

SettingsProfile& SettingsProfile::current()
{
    {
        // The lock covers only the choice of profile. The returned reference stays valid as long
        // as the scoped object that installed it, so it should not be kept beyond that.
        const std::lock_guard lock(override_mutex());
        if (SettingsProfile* profile = override_profile())
            return *profile;
    }
    // Created on the first call without an override, so a test that installs its profile first
    // never opens the user's file.
    static SettingsProfile user_profile(user_profile_path());
    return user_profile;
}

std::optional<std::string> SettingsProfile::raw_text(std::string_view section, std::string_view name) const
{
    const std::lock_guard lock(impl_->mutex);
    const QVariant value = impl_->settings.value(key_of(section, name));
    // An invalid QVariant means the key is absent. A value that is present but empty is valid and
    // comes back as an empty string, so get_string() does not replace it with the default.
    if (!value.isValid())
        return std::nullopt;
    // An unquoted text with commas, edited in by hand, comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',').toStdString();
    return value.toString().toStdString();
}

void SettingsProfile::set_string(std::string_view section, std::string_view name, std::string_view value)
{
    const std::lock_guard lock(impl_->mutex);
    // This changes the QSettings object in memory; the file follows when QSettings synchronises,
    // or at once through flush().
    impl_->settings.setValue(key_of(section, name),
                             QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

std::string SettingsProfile::get_string(std::string_view section, std::string_view name,
                                        std::string_view default_value) const
{
    return raw_text(section, name).value_or(std::string(default_value));
}

int SettingsProfile::get_int(std::string_view section, std::string_view name, int default_value) const
{
    const std::optional<std::string> text = raw_text(section, name);
    if (!text)
        return default_value;
    // The default also replaces text that is not a whole int, such as "12.5" or a number too large
    // for int.
    return parse_whole<int>(*text).value_or(default_value);
}

void SettingsProfile::set_int(std::string_view section, std::string_view name, int value)
{
    set_string(section, name, std::to_string(value));
}

bool SettingsProfile::get_bool(std::string_view section, std::string_view name, bool default_value) const
{
    // The default passes through get_int() as 1 or 0, so it also applies to text that is not an
    // integer: a stored "true" gives the default, while "2" gives true.
    return get_int(section, name, default_value ? 1 : 0) != 0;
}

void SettingsProfile::set_bool(std::string_view section, std::string_view name, bool value)
{
    set_int(section, name, value ? 1 : 0);
}

double SettingsProfile::get_double(std::string_view section, std::string_view name, double default_value) const
{
    const std::optional<std::string> text = raw_text(section, name);
    // Unlike get_int(), the default covers only an absent value; text that is present goes to
    // c_atof() whatever it holds.
    return text ? c_atof(*text) : default_value;
}

void SettingsProfile::set_double(std::string_view section, std::string_view name, double value)
{
    // Sixteen digits follow the point whatever the size of the value: 0.5 is stored as
    // "0.5000000000000000", and 1e-17 as zero.
    set_string(section, name, c_format("%.16f", value));
}

std::uint32_t SettingsProfile::get_colour(std::string_view section, std::string_view name,
                                          std::uint32_t default_value) const
{
    const std::optional<std::string> text = raw_text(section, name);
    if (!text)
        return default_value;
    // Parsed as unsigned, so the full 32-bit range is accepted and a negative number gives the
    // default.
    return parse_whole<std::uint32_t>(*text).value_or(default_value);
}

void SettingsProfile::set_colour(std::string_view section, std::string_view name, std::uint32_t value)
{
    // The cast makes the argument match %lu, since std::uint32_t need not be unsigned long. Pure
    // blue, 0x00FF0000, is stored as "16711680".
    set_string(section, name, c_format("%lu", static_cast<unsigned long>(value)));
}

bool SettingsProfile::contains(std::string_view section, std::string_view name) const
{
    const std::lock_guard lock(impl_->mutex);
    return impl_->settings.contains(key_of(section, name));
}

void SettingsProfile::remove(std::string_view section, std::string_view name)
{
    if (name.empty())
        return;  // an empty key would remove the whole section
    const std::lock_guard lock(impl_->mutex);
    impl_->settings.remove(key_of(section, name));
}

void SettingsProfile::remove_section(std::string_view section)
{
    if (section.empty())
        return;  // an empty group would remove every section
    const std::lock_guard lock(impl_->mutex);
    impl_->settings.remove(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())));
}

void SettingsProfile::flush()
{
    const std::lock_guard lock(impl_->mutex);
    // sync() also takes in changes that another process has made to the file since it was last
    // read.
    impl_->settings.sync();
}

// Needs no lock, because the path is set in the constructor and not changed afterwards.
std::filesystem::path SettingsProfile::file_path() const { return impl_->path; }

// folder_ is declared before profile_, so the folder exists by the time the INI path is built from
// it. The profile is complete before current() can return it.
ScopedTestProfile::ScopedTestProfile()
    : folder_(make_temporary_folder("korvane-profile-")),
      profile_(std::make_unique<SettingsProfile>(folder_ / "Korvane.ini"))
{
    const std::lock_guard lock(override_mutex());
    previous_ = override_profile();
    override_profile() = profile_.get();
}

ScopedTestProfile::~ScopedTestProfile()
{
    {
        const std::lock_guard lock(override_mutex());
        override_profile() = previous_;
    }
    // The profile must go before its folder: destroying QSettings writes pending changes, and left
    // to the member destructors that would happen after the folder was deleted.
    profile_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Saves the previous override in the same way as ScopedTestProfile, so the two can be nested in
// either order, provided they are destroyed in reverse.
ScopedProfileFile::ScopedProfileFile(const std::filesystem::path& ini_file)
    : profile_(std::make_unique<SettingsProfile>(ini_file))
{
    const std::lock_guard lock(override_mutex());
    previous_ = override_profile();
    override_profile() = profile_.get();
}

ScopedProfileFile::~ScopedProfileFile()
{
    {
        const std::lock_guard lock(override_mutex());
        override_profile() = previous_;
    }
    // Settings saved at the end reach the file even when the program ends
    // right after.
    profile_->flush();
}

std::string ScopedTestProfile::path() const { return profile_->file_path().string(); }

// For a dialog named "Tips" the values are "lngTipsX" and "lngTipsY". One that is missing or
// unreadable becomes DialogPosition::none, and stored() is then false even if the other was found.
DialogPosition load_dialog_position(std::string_view dialog_name)
{
    const std::string stem = "lng" + std::string(dialog_name);
    const SettingsProfile& profile = SettingsProfile::current();
    DialogPosition position;
    position.x = profile.get_int(dialog_position_section, stem + "X", DialogPosition::none);
    position.y = profile.get_int(dialog_position_section, stem + "Y", DialogPosition::none);
    return position;
}

void save_dialog_position(std::string_view dialog_name, DialogPosition position)
{
    const std::string stem = "lng" + std::string(dialog_name);
    SettingsProfile& profile = SettingsProfile::current();
    profile.set_int(dialog_position_section, stem + "X", position.x);
    profile.set_int(dialog_position_section, stem + "Y", position.y);
}

// The entries stay in the profile; holding DialogPosition::none, they load just as if they were
// absent.
void clear_dialog_position(std::string_view dialog_name) { save_dialog_position(dialog_name, DialogPosition{}); }

}  // namespace services

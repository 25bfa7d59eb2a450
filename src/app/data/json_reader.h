#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace qemi {

// A record of the wire that breaks a rule: a required key missing or of another type. The
// message names the key path ("data.data.batch.0.protection").
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The strict reader behind every record's fromJson. It reads one JSON object and knows where
// the object sits in the response, so a failure names the whole key path.
//
//   required*   present with that type, otherwise JsonError
//   *Or         absent or null gives the default; another type is still an error
//   validate    checks presence and type of a key the record does not keep
class JsonReader {
public:
    enum class Kind { Bool, Int, Number, String, Array, Object, Any };

    explicit JsonReader(QJsonObject object, QString path = {});
    // The response body: it must be an object.
    static JsonReader root(const QJsonValue& body);

    const QString& path() const { return m_path; }
    QString pathOf(const QString& key) const;
    bool has(const QString& key) const { return m_object.contains(key); }

    bool requiredBool(const QString& key) const;
    int requiredInt(const QString& key) const;
    double requiredNumber(const QString& key) const;
    QString requiredString(const QString& key) const;
    QJsonArray requiredArray(const QString& key) const;
    JsonReader requiredObject(const QString& key) const;

    QString stringOr(const QString& key, const QString& fallback = {}) const;
    int intOr(const QString& key, int fallback = 0) const;
    bool boolOr(const QString& key, bool fallback = false) const;
    // Absent or null gives no object.
    std::optional<JsonReader> optionalObject(const QString& key) const;
    // Absent or null gives no text; another type is an error.
    std::optional<QString> optionalString(const QString& key) const;
    std::optional<int> optionalInt(const QString& key) const;
    // Absent or null gives an empty array; another type is an error.
    QJsonArray arrayOr(const QString& key) const;

    // Present, of that kind, and null only when nullable.
    void validate(const QString& key, Kind kind, bool nullable = false) const;

    // Every element of a required array, read as an object by read, in array order.
    template <class T>
    QList<T> requiredList(const QString& key,
                          const std::function<T(const JsonReader&)>& read) const {
        const QJsonArray array = requiredArray(key);
        QList<T> list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString at = pathOf(key) + QLatin1Char('.') + QString::number(i);
            if (!array.at(i).isObject()) {
                throw JsonError(("expected an object at " + at).toStdString());
            }
            list.append(read(JsonReader(array.at(i).toObject(), at)));
        }
        return list;
    }

private:
    QJsonValue value(const QString& key, Kind kind, bool nullable) const;
    [[noreturn]] void fail(const QString& key, const char* what) const;

    QJsonObject m_object;
    QString m_path;
};

} // namespace qemi

/* Enum and int globals, set from enumerators, a macro, a number and another enum's value. */
enum MODE { MODE_SLOW, MODE_FAST, MODE_OFF };
enum RATE { RATE_LOW, RATE_HIGH };
#define DEFAULT_MODE MODE_FAST
/* °C */ enum MODE cfgMode = MODE_SLOW; enum RATE cfgRate = RATE_LOW;
int cfgLevel = 5;
enum MODE cfgNum = 1;
enum MODE cfgMac = DEFAULT_MODE;
enum MODE cfgOther = RATE_HIGH;

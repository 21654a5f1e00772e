#ifndef __GLOBALTYPE_H
#define __GLOBALTYPE_H

#endif

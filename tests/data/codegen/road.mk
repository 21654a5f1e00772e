# Firmware from generated sources: task.h, task.c, globaltype.h and m<id>.c in GEN, built
# with the test board's startup, main source and link script.
#
#   make -f road.mk GEN=<generated folder> O=<build folder> TEMPLATES=<folder of stm.h>

HERE := $(dir $(abspath $(lastword $(MAKEFILE_LIST))))
BOARD := $(HERE)../board

ifeq ($(strip $(GEN)),)
$(error give the folder of the generated sources: make GEN=<folder>)
endif
ifeq ($(strip $(O)),)
$(error give the build folder: make O=<folder>)
endif
TEMPLATES ?= $(HERE)../../../images

CC := arm-none-eabi-gcc
ARCH := -mcpu=cortex-m3 -mthumb
CFLAGS := $(ARCH) -std=gnu99 -Os -g -Wall -Wno-unused-function -ffunction-sections \
          -fdata-sections -I$(GEN) -I$(O)
LDFLAGS := $(ARCH) -nostartfiles --specs=nano.specs --specs=nosys.specs \
           -T$(BOARD)/stm32f100.ld -Wl,--gc-sections -Wl,-Map=$(O)/fw.map

TASKS := $(wildcard $(GEN)/m*.c)
HEADERS := $(GEN)/task.h $(GEN)/globaltype.h $(O)/stm.h
OBJECTS := $(O)/startup.o $(O)/main.o $(O)/task.o $(patsubst $(GEN)/%.c,$(O)/%.o,$(TASKS))

all: $(O)/fw.elf

$(O)/fw.elf: $(OBJECTS) $(BOARD)/stm32f100.ld
	$(CC) $(LDFLAGS) -o $@ $(OBJECTS)

$(O)/%.o: $(BOARD)/Src/%.c $(HEADERS) | $(O)
	$(CC) $(CFLAGS) -c -o $@ $<

$(O)/%.o: $(GEN)/%.c $(HEADERS) | $(O)
	$(CC) $(CFLAGS) -c -o $@ $<

$(O)/stm.h: $(TEMPLATES)/stm.h | $(O)
	cp $< $@

$(O):
	mkdir -p $@

.PHONY: all

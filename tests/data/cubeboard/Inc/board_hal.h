/* The little of a HAL that the cubeboard fixture needs: a millisecond tick and USART1,
   written on the registers of qemu's stm32vldiscovery. */
#ifndef BOARD_HAL_H
#define BOARD_HAL_H

#include <stdint.h>

typedef struct
{
    uint32_t baudRate;
} UART_HandleTypeDef;

void HAL_Init(void);
uint32_t HAL_GetTick(void);
void MX_USART1_UART_Init(UART_HandleTypeDef* huart);
void HAL_UART_Transmit(UART_HandleTypeDef* huart, uint8_t* data, uint32_t len);

void _Error_Handler(char* file, int line);

#endif
